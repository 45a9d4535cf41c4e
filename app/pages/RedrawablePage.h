#pragma once

// A page of the home screen's content area that draws values their writers
// change without a notification (AppModel's display texts: the top reading,
// the time since the last reading). Whenever the home screen redraws, the
// content area asks the page it shows to redraw as well.

class RedrawablePage
{
public:
    virtual ~RedrawablePage() = default;

    // Draws the page again from what it shows (soon, not necessarily now).
    virtual void redrawPage() = 0;
};
