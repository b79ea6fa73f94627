#pragma once
// The message boxes of the pages: a text and a caption with an owner window, OK or Yes/No. Shown on the
// GUI thread; tests replace the sink to record the messages and give the answers.
#include <string>
#include <vector>

class PageMessage {
public:
    enum Buttons { OK = 0, YES_NO = 4 };            // MB_OK, MB_YESNO
    enum Answer { ANSWER_OK = 1, ANSWER_YES = 6, ANSWER_NO = 7 };  // IDOK, IDYES, IDNO

    typedef int (*SinkFn)(void* owner, const char* text, const char* caption, int buttons, void* context);

    // `owner` is the owner window's handle or null. The answer: ANSWER_OK, ANSWER_YES or ANSWER_NO.
    static int Show(void* owner, const char* text, const char* caption, int buttons = OK);
    // Replaces the sink (a message box natively on Windows, standard error elsewhere); null restores it.
    static void SetSink(SinkFn fn, void* context);

    // Records every message while it lives, answering Yes/No questions with `answer`.
    class Recorder {
    public:
        struct Entry {
            std::string text;
            std::string caption;
            int buttons;
            void* owner;
        };
        explicit Recorder(int answer = ANSWER_YES);
        ~Recorder();
        Recorder(const Recorder&) = delete;
        Recorder& operator=(const Recorder&) = delete;
        std::vector<Entry> Entries;
        int Answer;

    private:
        static int Record(void* owner, const char* text, const char* caption, int buttons, void* context);
        SinkFn m_previous;
        void* m_previousContext;
    };
};
