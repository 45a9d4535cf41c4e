// AppCore holds both parts of App: the part after the first frame is there
// from the start.

#include "main/AfterFirstFrame.h"

const AfterFirstFrame *AfterFirstFrame::load()
{
    return ulvo_after_first_frame();
}

const AfterFirstFrame *AfterFirstFrame::loaded()
{
    return ulvo_after_first_frame();
}
