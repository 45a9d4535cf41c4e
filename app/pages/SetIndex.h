#pragma once

// A registration point that keeps nothing: views register on it as they are
// created, and the registration has no effect. The home screen hands its own
// to the router; the live page's is shared by the home screen, the router,
// the side menu, each secondary menu button and the community feed.

class QObject;

class SetIndex
{
public:
    void initListenerUpdateChat(QObject *view) { (void)view; }

    // The live page's registration point, created at first use and kept for
    // the whole run.
    static SetIndex &livePage();
};
