#pragma once
// Message boxes of the data sources and launcher commands: the Chinese or the English text and caption by
// the English flag of "gobalpara", with the box's icon. Shown on the GUI thread; tests record them.
#include <string>
#include <vector>

enum SourceMessageIcon { SOURCE_ICON_NONE = 0, SOURCE_ICON_QUESTION, SOURCE_ICON_WARNING, SOURCE_ICON_INFO };

class SourceMessage {
public:
    typedef void (*SinkFn)(const char* text, const char* caption, int icon, void* context);

    // Picks the texts by the English flag and shows them.
    static void Show(const char* chinese, const char* chineseCaption, const char* english,
                     const char* englishCaption, int icon);
    // The text of the current language.
    static const char* Pick(const char* chinese, const char* english);
    // Replaces the sink (a message box without owner by default; standard error natively); null restores it.
    static void SetSink(SinkFn fn, void* context);

    // Records every message while it lives.
    class Recorder {
    public:
        struct Entry {
            std::string text;
            std::string caption;
            int icon;
        };
        Recorder();
        ~Recorder();
        Recorder(const Recorder&) = delete;
        Recorder& operator=(const Recorder&) = delete;
        std::vector<Entry> Entries;

    private:
        static void Record(const char* text, const char* caption, int icon, void* context);
        SinkFn m_previous;
        void* m_previousContext;
    };
};
