/*
 * Turns a Status into its fixed text with a switch; a value outside the three named ones gets an
 * empty QString.
 */
#include "networking/Status.h"

QString statusText(Status status)
{
    switch (status) {
    case Status::LOADING:
        return QStringLiteral("Status.LOADING");
    case Status::COMPLETED:
        return QStringLiteral("Status.COMPLETED");
    case Status::ERROR:
        return QStringLiteral("Status.ERROR");
    }
    return {};
}
