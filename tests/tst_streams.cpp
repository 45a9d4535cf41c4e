// The two stream templates of the blocs, and the file dialogs' awaiting.

#include "bloc/ReplayStream.h"
#include "bloc/SingleListenerStream.h"
#include "platform/QtFileDialogs.h"

#include "AwaitTask.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

class TstStreams : public QObject
{
    Q_OBJECT

private slots:
    void replayGivesLateListenersTheLatestValueOnly();
    void deliveryIsLaterAndInOrder();
    void listenersStopWithTheirContextOrCancel();
    void closeEndsListenersAndDropsValues();
    void singleListenerBuffersUntilItListens();
    void singleListenerRefusesASecondListener();
    void aCopyOutlivesTheOwnerOfTheStream();
    void fileDialogsGiveTheChosenPathOrNone_data();
    void fileDialogsGiveTheChosenPathOrNone();
    void saveDialogAsksAboutTheFileItWrites_data();
    void saveDialogAsksAboutTheFileItWrites();
    void saveDialogOpensInAFolderThatExists_data();
    void saveDialogOpensInAFolderThatExists();
    void saveDialogKeepsItsOwnKeys_data();
    void saveDialogKeepsItsOwnKeys();
};

// Checks that a ReplayStream keeps only its most recent value for listeners that join later: the
// late listener gets 2 but not 1, and every later add then reaches both listeners.
void TstStreams::replayGivesLateListenersTheLatestValueOnly()
{
    ReplayStream<int> stream;
    QObject context;
    QList<int> early;
    stream.listen(&context, [&](int v) { early << v; });
    stream.add(1);
    stream.add(2);
    // QTRY_COMPARE keeps running the event loop until the list matches, because values reach
    // listeners later, not inside add.
    QTRY_COMPARE(early, (QList<int>{1, 2}));

    QList<int> late;
    stream.listen(&context, [&](int v) { late << v; });
    // Only the last value is replayed: with 1 and 2 added before it joined, the late list is
    // exactly {2}.
    QTRY_COMPARE(late, QList<int>{2});
    stream.add(3);
    QTRY_COMPARE(late, (QList<int>{2, 3}));
    QCOMPARE(early, (QList<int>{1, 2, 3}));

    // A stream that never had a value replays nothing; the 10 ms wait gives any queued delivery
    // the chance to arrive before the list is checked.
    ReplayStream<int> empty;
    QList<int> none;
    empty.listen(&context, [&](int v) { none << v; });
    QTest::qWait(10);
    QVERIFY(none.isEmpty());
}

// Values reach listeners from the event loop after add has returned, and in the order they were
// added.
void TstStreams::deliveryIsLaterAndInOrder()
{
    ReplayStream<QString> stream;
    QObject context;
    QStringList seen;
    stream.listen(&context, [&](const QString &v) { seen << v; });
    stream.add("LOADING");
    QVERIFY(seen.isEmpty()); // never inside the publisher's call
    stream.add("COMPLETED");
    QTRY_COMPARE(seen, (QStringList{"LOADING", "COMPLETED"}));
}

// Three listeners and one value already queued: the listener whose context is deleted and the one
// whose subscription is cancelled must receive nothing, although the value was on its way when
// they stopped.
void TstStreams::listenersStopWithTheirContextOrCancel()
{
    ReplayStream<int> stream;
    auto *gone = new QObject;
    QObject kept;
    QList<int> fromGone, fromCancelled, fromKept;
    stream.listen(gone, [&](int v) { fromGone << v; });
    // Only this listener's StreamSubscription is kept, so it can be cancelled on its own while the
    // other listener on the same context stays.
    StreamSubscription subscription = stream.listen(&kept, [&](int v) { fromCancelled << v; });
    stream.listen(&kept, [&](int v) { fromKept << v; });

    stream.add(1);
    delete gone;            // with a value already on its way
    subscription.cancel();  // the same
    QTRY_COMPARE(fromKept, QList<int>{1});
    // After fromKept has its value, this wait lets any stray delivery to the stopped listeners run
    // before they are checked as empty.
    QTest::qWait(10);
    QVERIFY(fromGone.isEmpty());
    QVERIFY(fromCancelled.isEmpty());
    QVERIFY(!subscription.isActive());
    // Both stopped listeners are removed from the count, leaving only the last one on kept.
    QCOMPARE(stream.listenerCount(), 1);
}

// close calls the done callback once; add after close returns false and its value reaches no
// listener.
void TstStreams::closeEndsListenersAndDropsValues()
{
    ReplayStream<int> stream;
    QObject context;
    int done = 0;
    QList<int> seen;
    stream.listen(&context, [&](int v) { seen << v; }, [&] { ++done; });
    stream.add(1);
    stream.close();
    // add reports whether the value was accepted; after close it is refused.
    QVERIFY(!stream.add(2));
    QTRY_COMPARE(done, 1);
    QCOMPARE(seen, QList<int>{1});
    QVERIFY(stream.isClosed());

    // Listening to a closed stream: the latest value, then done.
    int lateDone = 0;
    QList<int> late;
    // A listener added after close still gets the replayed last value, 1, and then its done
    // callback.
    stream.listen(&context, [&](int v) { late << v; }, [&] { ++lateDone; });
    QTRY_COMPARE(lateDone, 1);
    QCOMPARE(late, QList<int>{1});
}

// A SingleListenerStream keeps values added before anyone listens and hands them all, in order, to
// the first listener.
void TstStreams::singleListenerBuffersUntilItListens()
{
    SingleListenerStream<QString> stream;
    stream.add("LOADING");
    stream.add("COMPLETED");
    // Both values wait in the buffer; unlike ReplayStream, none is dropped in favour of the
    // latest.
    QCOMPARE(stream.bufferedCount(), 2);

    QObject context;
    QStringList seen;
    stream.listen(&context, [&](const QString &v) { seen << v; });
    QTRY_COMPARE(seen, (QStringList{"LOADING", "COMPLETED"}));
    stream.add("LOADING");
    QTRY_COMPARE(seen.size(), 3);
    // Once a listener exists, new values go to it and the buffer stays empty.
    QCOMPARE(stream.bufferedCount(), 0);

    // Closed before anybody listened: the buffer still arrives, then done.
    SingleListenerStream<int> closed;
    closed.add(7);
    closed.close();
    // close refuses 8 but keeps the 7 already buffered.
    QVERIFY(!closed.add(8));
    int done = 0;
    QList<int> values;
    closed.listen(&context, [&](int v) { values << v; }, [&] { ++done; });
    QTRY_COMPARE(done, 1);
    QCOMPARE(values, QList<int>{7});
}

void TstStreams::singleListenerRefusesASecondListener()
{
    SingleListenerStream<int> stream;
    QObject context;
    stream.listen(&context, [](int) {});
    // A second listen throws std::logic_error even with the same context as the first.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, stream.listen(&context, [](int) {}));
}

// Copying a ReplayStream shares its listeners: a value added through the copy after the original
// is destroyed still reaches the listener registered on the original.
void TstStreams::aCopyOutlivesTheOwnerOfTheStream()
{
    // A bloc dropped while its request runs: the fetch kept a copy.
    auto owner = std::make_unique<ReplayStream<int>>();
    QObject context;
    QList<int> seen;
    owner->listen(&context, [&](int v) { seen << v; });
    // The copy is taken before the reset; the listener on owner must be reachable through it.
    ReplayStream<int> sink = *owner;
    owner.reset();
    // add returns true: the copy is still an open stream although the object it was copied from is
    // gone.
    QVERIFY(sink.add(5));
    QTRY_COMPARE(seen, QList<int>{5});
}

void TstStreams::fileDialogsGiveTheChosenPathOrNone_data()
{
    // Four rows: the save or the open dialog, each accepted or cancelled.
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("accept");
    QTest::newRow("save, accepted") << true << true;
    QTest::newRow("save, cancelled") << true << false;
    QTest::newRow("open, accepted") << false << true;
    QTest::newRow("open, cancelled") << false << false;
}

// Drives QtFileDialogs through a real QFileDialog: the task resolves to the selected path on
// accept and to an empty optional on reject.
void TstStreams::fileDialogsGiveTheChosenPathOrNone()
{
    QFETCH(bool, save);
    QFETCH(bool, accept);
    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    // Only the open dialog gets an existing file to select; the save dialog's path does not exist,
    // so no replace question can appear.
    if (!save) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    QWidget parent;
    // The parent is shown so that the dialog, looked up as its child, can be visible.
    parent.show();
    QtFileDialogs dialogs;
    auto task = save ? dialogs.saveFile(&parent, "Save", path, "PDF (*.pdf)")
                     : dialogs.openFile(&parent, "Open", dir.path(), "PDF (*.pdf)");
    // The zero-delay timer fires once awaitTask is running the event loop, by which time the
    // dialog exists as a child of parent.
    QTimer::singleShot(0, [&] {
        auto *dialog = parent.findChild<QFileDialog *>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        dialog->selectFile(path);
        // What the dialog's own buttons do.
        QMetaObject::invokeMethod(dialog, accept ? "accept" : "reject");
    });
    // awaitTask waits here while processing events, so the timer's lambda runs meanwhile.
    const std::optional<QString> chosen = awaitTask(task);
    if (accept)
        QCOMPARE(chosen.value_or(QString()), path);
    else
        QVERIFY(!chosen);
    QTRY_VERIFY(parent.findChildren<QFileDialog *>().isEmpty()); // it deleted itself
}

// The save dialog adds the extension of its file type to a name typed
// without it before it checks for a file of that name, so that it asks
// before replacing the file that will really be written.
void TstStreams::saveDialogAsksAboutTheFileItWrites_data()
{
    // Each row: the filter, a file created beforehand, the text typed into the name field, whether
    // the replace question must appear, and the name the task must return.
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("existing"); // a file already in the folder
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("written");
    const QString pdf = QStringLiteral("PDF (*.pdf)");
    QTest::newRow("report, typed without the extension") << pdf << "existing.pdf" << "existing" << true << "existing.pdf";
    QTest::newRow("report, typed with it") << pdf << "existing.pdf" << "existing.pdf" << true << "existing.pdf";
    // The typed name already contains a dot, yet ".pdf" is still added, so only the filter's
    // extension counts as present.
    QTest::newRow("report, a dot in the name") << pdf << "year.2026.pdf" << "year.2026" << true << "year.2026.pdf";
    // A name with no matching file gets its extension and no question.
    QTest::newRow("report, a new name") << pdf << "existing.pdf" << "fresh" << false << "fresh.pdf";
    // A filter that is only a pattern, without a label, behaves the same way.
    QTest::newRow("picture, typed without the extension") << "*.png" << "pic.png" << "pic" << true << "pic.png";
}

void TstStreams::saveDialogAsksAboutTheFileItWrites()
{
    QFETCH(QString, filter);
    QFETCH(QString, existing);
    QFETCH(QString, typed);
    QFETCH(bool, asked);
    QFETCH(QString, written);
    QTemporaryDir dir;
    // The existing file is created empty and closed before the dialog opens.
    QFile file(dir.filePath(existing));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QWidget parent;
    parent.show();
    QtFileDialogs dialogs;
    // The suggested name matches no file, so only the typed name decides whether the question
    // appears.
    auto task = dialogs.saveFile(&parent, "Save", dir.filePath("suggested"), filter);
    bool questionAsked = false;
    // The question box is modal and appears inside accept, so a repeating timer, started just
    // before accept, has to look for it and press Yes.
    QTimer answerer;
    answerer.setInterval(10);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        // qobject_cast gives null for any other modal widget, such as the file dialog itself, so
        // only a QMessageBox counts as the question.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            questionAsked = true;
            box->button(QMessageBox::Yes)->click();
        }
    });
    QTimer::singleShot(0, [&] {
        auto *dialog = parent.findChild<QFileDialog *>();
        QVERIFY(dialog);
        // fileNameEdit is the object name of QFileDialog's own name field; the QVERIFY below fails
        // if the dialog has no such field.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(typed);
        answerer.start();
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const std::optional<QString> chosen = awaitTask(task);
    // questionAsked is set only by the answerer, so it tells whether the box was shown at all.
    QCOMPARE(questionAsked, asked);
    QCOMPARE(chosen.value_or(QString()), dir.filePath(written));
}

// The dialog opens in the folder of the suggested path when it exists, in
// the home folder otherwise, with the suggested name and its extension; the
// path it gives is absolute.
void TstStreams::saveDialogOpensInAFolderThatExists_data()
{
    QTest::addColumn<bool>("documentsExist");
    QTest::newRow("documents folder") << true;
    QTest::newRow("no documents folder") << false;
}

void TstStreams::saveDialogOpensInAFolderThatExists()
{
    // HOME points at a fresh temporary folder so the home fallback is predictable; each row checks
    // the folder shown, the name shown with ".pdf" added, and the absolute path returned.
    QFETCH(bool, documentsExist);
    QTemporaryDir home;
    const QByteArray previousHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    // The scope guard puts the previous HOME back when the test returns, including on a failed
    // check, so later tests see the real one.
    const auto restore = qScopeGuard([previousHome] { qputenv("HOME", previousHome); });
    const QString documents = home.filePath(QStringLiteral("Documents"));
    if (documentsExist)
        QVERIFY(QDir().mkpath(documents));
    const QString folder = documentsExist ? documents : home.path();

    QWidget parent;
    parent.show();
    QtFileDialogs dialogs;
    // The suggested path has no extension; the name shown must get ".pdf" from the filter.
    auto task = dialogs.saveFile(&parent, "Save File", documents + QStringLiteral("/Alex Morgan-report_151226"),
                                 QStringLiteral("PDF (*.pdf)"));
    QString shownFolder;
    QString shownName;
    QTimer::singleShot(0, [&] {
        auto *dialog = parent.findChild<QFileDialog *>();
        QVERIFY(dialog);
        // The folder and the name are read while the dialog is still open, before accept.
        shownFolder = dialog->directory().absolutePath();
        shownName = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const std::optional<QString> chosen = awaitTask(task);
    QCOMPARE(shownFolder, folder);
    QCOMPARE(shownName, QStringLiteral("Alex Morgan-report_151226.pdf"));
    QCOMPARE(chosen.value_or(QString()), folder + QStringLiteral("/Alex Morgan-report_151226.pdf"));
}

// Return in the save dialog is the dialog's, as Qt has it, whatever control
// of it has the keyboard: on a push button it presses that button, on
// anything else (a tool button such as "New Folder", the name field) it
// saves. The program's own Return on focused buttons stays out of it.
void TstStreams::saveDialogKeepsItsOwnKeys_data()
{
    // Controls are found by object name first; Cancel is found by its button text instead.
    QTest::addColumn<QString>("focused"); // the control's object name in QFileDialog
    QTest::addColumn<bool>("saved");
    QTest::newRow("the name field") << "fileNameEdit" << true;
    QTest::newRow("New Folder") << "newFolderButton" << true;
    QTest::newRow("the list's view") << "detailModeButton" << true;
    // Return on Cancel presses Cancel, so the task ends with no path.
    QTest::newRow("Cancel, a push button") << "Cancel" << false;
}

void TstStreams::saveDialogKeepsItsOwnKeys()
{
    QFETCH(QString, focused);
    QFETCH(bool, saved);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));

    QWidget parent;
    parent.show();
    // Waiting until the parent is active lets the dialog opened over it become active in turn, so
    // key events reach it.
    QVERIFY(QTest::qWaitForWindowActive(&parent));
    QtFileDialogs dialogs;
    auto task = dialogs.saveFile(&parent, QStringLiteral("Save"), path, QStringLiteral("PDF (*.pdf)"));
    QTimer::singleShot(0, [&] {
        auto *dialog = parent.findChild<QFileDialog *>();
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QWidget *control = dialog->findChild<QWidget *>(focused);
        if (!control) {
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                // Push buttons are matched by visible text with the mnemonic marker removed, so
                // "&Cancel" matches "Cancel".
                if (button->text().remove(u'&') == focused)
                    control = button;
            }
        }
        QVERIFY2(control, qPrintable(focused));
        // Focus is set and then awaited, since how the dialog treats Return depends on which of
        // its widgets has focus.
        control->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), control);
        QTest::keyClick(control, Qt::Key_Return);
        // A dialog that let the key go elsewhere is still open: closed
        // unanswered.
        QTimer::singleShot(2000, dialog, [dialog] { dialog->reject(); });
    });
    const std::optional<QString> chosen = awaitTask(task);
    if (saved)
        QCOMPARE(chosen.value_or(QString()), path);
    else
        QVERIFY(!chosen);
    // Nothing made on the disk.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

QTEST_MAIN(TstStreams)
#include "tst_streams.moc"
