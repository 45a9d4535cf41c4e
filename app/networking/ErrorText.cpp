#include "networking/ErrorText.h"

#include "networking/AppException.h"

QString errorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AppException &exception) {
        return exception.toString();
    } catch (const std::exception &exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
    }
    return QStringLiteral("Unknown error");
}
