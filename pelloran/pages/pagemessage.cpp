/*
 * Sends each message through one replaceable function and its context, both held in globals. A
 * Recorder installs itself on construction and puts back what it found on destruction, so nested
 * recorders must end in reverse order.
 */
#include "pelloran/pages/pagemessage.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

int DefaultSink(void* owner, const char* text, const char* caption, int buttons, void*)
{
#ifdef _WIN32
    return MessageBoxA((HWND)owner, text, caption, (UINT)buttons);
#else
    (void)owner;
    fprintf(stderr, "[%s] %s\n", caption, text);
    // With no one to ask, a Yes/No question counts as answered Yes.
    return buttons == PageMessage::YES_NO ? PageMessage::ANSWER_YES : PageMessage::ANSWER_OK;
#endif
}

PageMessage::SinkFn g_sink = DefaultSink;
void* g_context = nullptr;

}  // namespace

int PageMessage::Show(void* owner, const char* text, const char* caption, int buttons)
{
    // Nulls become empty strings here because Record builds std::string objects from both texts.
    return g_sink(owner, text ? text : "", caption ? caption : "", buttons, g_context);
}

void PageMessage::SetSink(SinkFn fn, void* context)
{
    g_sink = fn ? fn : DefaultSink;
    g_context = fn ? context : nullptr;
}

// The initialisers save the current sink before the body replaces it.
PageMessage::Recorder::Recorder(int answer) : Answer(answer), m_previous(g_sink), m_previousContext(g_context)
{
    SetSink(Record, this);
}

PageMessage::Recorder::~Recorder()
{
    g_sink = m_previous;
    g_context = m_previousContext;
}

int PageMessage::Recorder::Record(void* owner, const char* text, const char* caption, int buttons, void* context)
{
    Recorder* r = static_cast<Recorder*>(context);
    r->Entries.push_back(Entry{text, caption, buttons, owner});
    return buttons == YES_NO ? r->Answer : ANSWER_OK;
}
