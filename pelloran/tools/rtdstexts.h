#pragma once
// The flash-history reader's texts to the user, Chinese and English; the English one is shown while the
// English-display flag is set. A few exist in one language only and read the same in both.
enum RtdsTextId {
    RTDS_TEXT_SELECT_CONFIG,        // no parse configuration loaded (storage information, preview, by entry)
    RTDS_TEXT_OPEN_CONFIG_FAILED,   // a configuration that does not open; also read by time without one
    RTDS_TEXT_GET_INFO_FIRST,       // item length 0: no storage information yet
    RTDS_TEXT_BEYOND_CAPACITY,
    RTDS_TEXT_INVERTED_RANGE,
    RTDS_TEXT_PREVIEW_FIRST,        // read by time without a preview
    RTDS_TEXT_TIME_ERROR,
    RTDS_TEXT_TIME_OUTSIDE_PREVIEW,
    RTDS_TEXT_LAYOUT_TOO_LONG,      // %d layout bytes, %d item bytes
    RTDS_TEXT_NO_MEMORY,            // %u entries
    RTDS_TEXT_WAIT_TIMEOUT,
    RTDS_TEXT_NO_MESSAGE,           // a preview row without a time
    RTDS_TEXT_DECODED,
    RTDS_TEXT_DATA_UNREAD,
    RTDS_TEXT_CHOOSE_STREAM_CONFIG, // start without a record parse configuration
    RTDS_TEXT_BIN_NOT_CREATED,      // %s path
    RTDS_TEXT_PATH_TOO_LONG,        // %s path
    RTDS_TEXT_COUNT
};

const char* RtdsText(RtdsTextId id, bool english);
