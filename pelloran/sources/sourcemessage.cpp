/*
 * Sends each message, in the current language, through one replaceable function. Show picks the
 * texts and calls the sink; SetSink and Recorder exchange that sink together with its context.
 */
#include "pelloran/sources/sourcemessage.h"

#include <cstdio>

#include "pelloran/shell/globalpararecord.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

void DefaultSink(const char* text, const char* caption, int icon, void*)
{
#ifdef _WIN32
    UINT type = MB_OK;
    if (icon == SOURCE_ICON_QUESTION)
        type |= MB_ICONQUESTION;
    else if (icon == SOURCE_ICON_WARNING)
        type |= MB_ICONWARNING;
    else if (icon == SOURCE_ICON_INFO)
        type |= MB_ICONINFORMATION;
    // The box belongs to the calling thread's active window; without one, GetActiveWindow gives
    // null and the box has no owner.
    MessageBoxA(GetActiveWindow(), text, caption, type);
#else
    (void)icon;
    fprintf(stderr, "[%s] %s\n", caption, text);
#endif
}

// These two belong together and have no lock, so change them only while no other thread shows a
// message.
SourceMessage::SinkFn g_sink = DefaultSink;
void* g_context = nullptr;

}  // namespace

const char* SourceMessage::Pick(const char* chinese, const char* english)
{
    return GlobalPara().English() ? english : chinese;
}

void SourceMessage::Show(const char* chinese, const char* chineseCaption, const char* english,
                         const char* englishCaption, int icon)
{
    g_sink(Pick(chinese, english), Pick(chineseCaption, englishCaption), icon, g_context);
}

void SourceMessage::SetSink(SinkFn fn, void* context)
{
    g_sink = fn ? fn : DefaultSink;
    g_context = fn ? context : nullptr;
}

// The initializers save the old sink before the body replaces it. Nested recorders must therefore
// end in reverse order, or an ended one could be put back as the sink.
SourceMessage::Recorder::Recorder() : m_previous(g_sink), m_previousContext(g_context)
{
    SetSink(Record, this);
}

SourceMessage::Recorder::~Recorder()
{
    g_sink = m_previous;
    g_context = m_previousContext;
}

void SourceMessage::Recorder::Record(const char* text, const char* caption, int icon, void* context)
{
    static_cast<Recorder*>(context)->Entries.push_back({text, caption, icon});
}
