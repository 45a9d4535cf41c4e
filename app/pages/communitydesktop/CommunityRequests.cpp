/*
 * Writes a request's failure to the debug console: the caller's label first, then the exception's
 * text as masked by Diagnostics.
 */
#include "pages/communitydesktop/CommunityRequests.h"

#include "global/DebugConsole.h"
#include "global/Diagnostics.h"

void CommunityRequests::logFailure(const char *what, const std::exception &error)
{
    qCDebug(lcDebugConsole).noquote() << QString::fromLatin1(what)
                                      << Diagnostics::maskedText(QString::fromUtf8(error.what()));
}
