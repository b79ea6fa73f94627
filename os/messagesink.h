#pragma once
// Where the core's messages to the user go: a message box without owner in the Windows program,
// standard error natively, or a recorded list in tests.
#include <string>
#include <vector>

namespace os {

typedef void (*MessageSinkFn)(const char* text, const char* caption, void* context);

// Shows one message (GBK text). Thread-safe; returns when the user has seen it (the box is closed).
void ShowMessage(const char* text, const char* caption);

// Replaces the sink; a null function restores the default one.
void SetMessageSink(MessageSinkFn fn, void* context);

// Records every message while it lives, then restores the previous sink.
class RecordingSink {
public:
    struct Message {
        std::string text;
        std::string caption;
    };
    RecordingSink();
    ~RecordingSink();
    RecordingSink(const RecordingSink&) = delete;
    RecordingSink& operator=(const RecordingSink&) = delete;

    std::vector<Message> Messages() const;
    void Clear();

private:
    static void Record(const char* text, const char* caption, void* context);
    MessageSinkFn m_previous;
    void* m_previousContext;
    std::vector<Message> m_messages;
};

}  // namespace os
