// libApp.so loads the part after the first frame, libAppAfterFirstFrame.so,
// from its own folder when it is first asked for.

#include "main/AfterFirstFrame.h"

#include "global/OnDemandLibrary.h"
#include "main/MyApp.h"

namespace {
const AfterFirstFrame *&loadedPart()
{
    static const AfterFirstFrame *part = nullptr;
    return part;
}
} // namespace

const AfterFirstFrame *AfterFirstFrame::load()
{
    static bool tried = false;
    if (!tried) {
        tried = true;
        using Entry = const AfterFirstFrame *(*)();
        const auto entry = reinterpret_cast<Entry>(
            OnDemandLibrary::entry(QStringLiteral("AppAfterFirstFrame"), "ulvo_after_first_frame"));
        loadedPart() = entry ? entry() : nullptr;
        // The root view was made before the part was there.
        if (loadedPart() && MyApp::instance())
            loadedPart()->attach(MyApp::instance());
    }
    return loadedPart();
}

const AfterFirstFrame *AfterFirstFrame::loaded()
{
    return loadedPart();
}
