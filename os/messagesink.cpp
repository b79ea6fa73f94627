/*
 * Routes messages to one process-wide sink, a function and its context that g_sinkMutex guards as
 * a pair. ShowMessage copies the pair and calls the function; RecordingSink swaps itself in while
 * it lives.
 */
#include "os/messagesink.h"

#include <cstdio>
#include <mutex>

#ifdef _WIN32
#include <windows.h>
#endif

namespace os {

namespace {

std::mutex g_sinkMutex;

void DefaultSink(const char* text, const char* caption, void*)
{
#ifdef _WIN32
    MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONWARNING | MB_TOPMOST);
#else
    fprintf(stderr, "[%s] %s\n", caption ? caption : "", text ? text : "");
#endif
}

MessageSinkFn g_sink = DefaultSink;
void* g_context = nullptr;

}  // namespace

void ShowMessage(const char* text, const char* caption)
{
    MessageSinkFn fn;
    void* ctx;
    {
        // The lock ends before fn runs, because Record takes the same non-recursive mutex and a
        // message box would block other threads.
        std::lock_guard<std::mutex> hold(g_sinkMutex);
        fn = g_sink;
        ctx = g_context;
    }
    fn(text ? text : "", caption ? caption : "", ctx);
}

void SetMessageSink(MessageSinkFn fn, void* context)
{
    std::lock_guard<std::mutex> hold(g_sinkMutex);
    g_sink = fn ? fn : DefaultSink;
    g_context = fn ? context : nullptr;
}

RecordingSink::RecordingSink()
{
    std::lock_guard<std::mutex> hold(g_sinkMutex);
    m_previous = g_sink;
    m_previousContext = g_context;
    g_sink = Record;
    g_context = this;
}

RecordingSink::~RecordingSink()
{
    // Puts back the pair found at construction, so nested recorders must end in reverse order.
    std::lock_guard<std::mutex> hold(g_sinkMutex);
    g_sink = m_previous;
    g_context = m_previousContext;
}

void RecordingSink::Record(const char* text, const char* caption, void* context)
{
    std::lock_guard<std::mutex> hold(g_sinkMutex);
    static_cast<RecordingSink*>(context)->m_messages.push_back({text, caption});
}

std::vector<RecordingSink::Message> RecordingSink::Messages() const
{
    // The same mutex guards m_messages, so the copy is consistent while other threads record.
    std::lock_guard<std::mutex> hold(g_sinkMutex);
    return m_messages;
}

void RecordingSink::Clear()
{
    std::lock_guard<std::mutex> hold(g_sinkMutex);
    m_messages.clear();
}

}  // namespace os
