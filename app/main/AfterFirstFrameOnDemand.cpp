// libApp.so loads the part after the first frame, libAppAfterFirstFrame.so,
// with the program's own libraries when it is first asked for.

#include "main/AfterFirstFrame.h"

#include "global/OnDemandLibrary.h"
#include "main/MyApp.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QMessageBox>

namespace {
const AfterFirstFrame *&loadedPart()
{
    static const AfterFirstFrame *part = nullptr;
    return part;
}

// Without the part the program cannot go past its splash screen: it says
// which file and why on the console and, where its window is on a screen,
// in a message box, and ends with status 1 (when the box is closed).
void stopWithoutPart(const QString &error)
{
    qCritical().noquote() << error;
    QWidget *window = MyApp::instance() ? MyApp::instance()->window() : nullptr;
    const QString platform = QGuiApplication::platformName();
    const bool seen = window && window->isVisible() && platform != QLatin1String("offscreen")
        && platform != QLatin1String("minimal");
    if (!seen) {
        QCoreApplication::exit(1);
        return;
    }
    auto *box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Ulvo cannot start"),
                                QStringLiteral("A part of the program is missing or damaged."), QMessageBox::Ok,
                                window);
    box->setObjectName(QStringLiteral("startFailure"));
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(error);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QDialog::finished, qApp, [] { QCoreApplication::exit(1); });
    box->open();
}
} // namespace

const AfterFirstFrame *AfterFirstFrame::load()
{
    static bool tried = false;
    if (!tried) {
        tried = true;
        using Entry = const AfterFirstFrame *(*)();
        QString error;
        const auto entry = reinterpret_cast<Entry>(
            OnDemandLibrary::entry(QStringLiteral("AppAfterFirstFrame"), "ulvo_after_first_frame", &error));
        loadedPart() = entry ? entry() : nullptr;
        if (!loadedPart())
            stopWithoutPart(error);
        // The root view was made before the part was there.
        else if (MyApp::instance())
            loadedPart()->attach(MyApp::instance());
    }
    return loadedPart();
}

const AfterFirstFrame *AfterFirstFrame::loaded()
{
    return loadedPart();
}
