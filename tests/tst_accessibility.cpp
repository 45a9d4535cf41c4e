// What a screen reader is told. The program's widgets that paint their own
// text (a post's text, a table of readings, the emoji grid, the toast) are
// read as static text with that text as their name; and on every page,
// built with the fake back end's data as a user sees it, each widget that
// draws text says it (or names it) through Qt's accessibility.

#include "AccessibilityChecks.h"
#include "BackendFixture.h"
#include "PageShell.h"
#include "SeededSession.h"
#include "main/ToastOverlay.h"
#include "pages/ChatDoctorPage.h"
#include "pages/EditProfilePage.h"
#include "pages/PageRouter.h"
#include "pages/communitydesktop/profile/ProfileEditView.h"
#include "pages/communitydesktop/profile/ProfilePage.h"
#include "pages/communitydesktop/profile/ProfilePageState.h"
#include "pages/login/LoginPage.h"
#include "pages/readingdesktop/live/LivePage.h"
#include "pages/readingdesktop/report/LowReadingTable.h"
#include "pages/readingdesktop/report/ReportPage.h"
#include "widgets/Badge.h"
#include "widgets/EmojiGrid.h"
#include "widgets/Loading.h"
#include "widgets/MaxLinesLabel.h"
#include "widgets/PrimaryButton.h"

#include <QAccessible>
#include <QTabBar>
#include <QtTest>

#include <functional>

namespace {

// A widget of the program that paints its own text, showing `text`.
QWidget *paintingWidget(const QString &kind, QWidget *window, QString &text)
{
    if (kind == QLatin1String("post text")) {
        text = QStringLiteral("Short dips on the stairs are common; check that it recovers.");
        return new MaxLinesLabel(text, 2, window);
    }
    if (kind == QLatin1String("low readings")) {
        auto *table = new LowReadingTable(QStringLiteral("bpm"), window);
        table->setRows({{QStringLiteral("08:02"), QStringLiteral("52"), QStringLiteral("Low")}});
        text = QStringLiteral("08:02, 52 bpm, Low");
        return table;
    }
    if (kind == QLatin1String("emoji grid")) {
        auto *grid = new EmojiGrid(window);
        grid->setEmojis({QStringLiteral("\U0001F600"), QStringLiteral("\u2764\uFE0F")});
        text = QStringLiteral("\U0001F600");
        return grid;
    }
    if (kind == QLatin1String("toast")) {
        auto *toast = new ToastOverlay(window);
        text = QStringLiteral("Copied");
        toast->showToast(text);
        return toast;
    }
    if (kind == QLatin1String("badge")) {
        auto *badge = new Badge(new QWidget, window);
        badge->setShowBadge(true);
        text = QStringLiteral("3");
        badge->setText(text);
        return badge;
    }
    return nullptr;
}

bool nothingLoading(QWidget *page)
{
    for (const Loading *loading : page->findChildren<Loading *>())
        if (loading->isVisible())
            return false;
    return true;
}

// Whether a widget of that object or class name shows under `page`.
bool shows(QWidget *page, const QString &name)
{
    const QByteArray className = name.toLatin1();
    for (const QWidget *widget : page->findChildren<QWidget *>())
        if ((widget->objectName() == name || widget->inherits(className)) && widget->isVisible())
            return true;
    return false;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

    std::unique_ptr<BackendFixture> m_fixture;

private slots:
    void init() { m_fixture = std::make_unique<BackendFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void selfPaintedTextIsReadAsText_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("staticText"); // read as static text (else only named)
        QTest::newRow("post text") << "post text" << true;
        QTest::newRow("low readings") << "low readings" << true;
        QTest::newRow("emoji grid") << "emoji grid" << true;
        QTest::newRow("toast") << "toast" << true;
        QTest::newRow("badge") << "badge" << false;
    }

    void selfPaintedTextIsReadAsText()
    {
        QFETCH(QString, kind);
        QFETCH(bool, staticText);
        QWidget window;
        window.resize(600, 300);
        QString text;
        QWidget *widget = paintingWidget(kind, &window, text);
        QVERIFY(widget);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList unnamed = textsWithoutAccessibleName(&window);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("\n"))));

        QWidget *reader = widget;
        if (auto *badge = qobject_cast<Badge *>(widget)) // its bubble paints the count
            reader = badge->findChildren<QWidget *>().constLast();
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(reader);
        QVERIFY(face);
        QVERIFY2(face->text(QAccessible::Name).contains(text), qPrintable(face->text(QAccessible::Name)));
        if (staticText)
            QCOMPARE(face->role(), QAccessible::StaticText);

        // A new text is the new name.
        if (auto *label = qobject_cast<MaxLinesLabel *>(widget)) {
            label->setText(QStringLiteral("Rest first."));
            QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Rest first."));
        }
    }

    void everyPageNamesWhatItShows_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("shown"); // a part that shows once the page's answers are in
        const std::pair<const char *, const char *> pages[] = {
            {"Live", "simplifiedLayout"},     {"Live with its drawer", "WeatherDrawer"},
            {"Sedentary Time", "ChartWidget"}, {"Heart Rate", "ChartWidget"},
            {"SPO2", "ChartWidget"},           {"Report", "ChartWidget"},
            {"Report journal", "JournalCalendar"}, {"Chat", "chatBubble"},
            {"Notes", "noteRowContent"},       {"Ask", "askQuestion"},
            {"Common issues", "issueDescription"}, {"Explore Community", "FeedCard"},
            {"My Health Profile", "editProfileLink"}, {"Health profile edit", "gradeDropdown"},
            {"Getting Started", "faqAnswer"}};
        for (const auto &[page, shown] : pages)
            QTest::newRow(page) << page << "demo" << shown;
        QTest::newRow("Sign in") << "Sign in" << "" << "TextFormField";
        QTest::newRow("Two-step profile") << "Two-step profile" << "twostep" << "stageDropdown";
        QTest::newRow("Doctor console") << "Doctor console" << "doctor" << "doctorUserRow";
    }

    void everyPageNamesWhatItShows()
    {
        QFETCH(QString, page);
        QFETCH(QString, user);
        QFETCH(QString, shown);
        if (!user.isEmpty())
            storeSession(seededUser(m_fixture->backend(), user.toStdString()));
        const QHash<QString, PageKind> kinds{
            {"Live", PageKind::Live},           {"Live with its drawer", PageKind::Live},
            {"Sedentary Time", PageKind::SedentaryTime}, {"Heart Rate", PageKind::HeartRate},
            {"SPO2", PageKind::SPO2},           {"Report", PageKind::Report},
            {"Report journal", PageKind::Report}, {"Chat", PageKind::Chat},
            {"Notes", PageKind::Notes},         {"Ask", PageKind::Ask},
            {"Common issues", PageKind::CommonIssues}, {"Explore Community", PageKind::ExploreCommunity},
            {"My Health Profile", PageKind::Profile}, {"Health profile edit", PageKind::Profile},
            {"Getting Started", PageKind::GettingStarted}};
        QWidget *widget = nullptr;
        if (kinds.contains(page))
            widget = PageRouter::createPage(kinds.value(page));
        else if (page == QLatin1String("Sign in"))
            widget = new LoginPage;
        else if (page == QLatin1String("Two-step profile"))
            widget = new EditProfilePage;
        else if (page == QLatin1String("Doctor console"))
            widget = new ChatDoctorPage;
        QVERIFY(widget);
        PageShell shell(widget);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window()));
        // The page as a user sees it once its answers are in.
        QTRY_VERIFY(nothingLoading(widget));
        if (page == QLatin1String("Live with its drawer")) {
            auto *live = qobject_cast<LivePage *>(widget);
            live->openDrawer();
            QTRY_COMPARE(live->drawerPanel()->geometry().right(), live->width() - 1);
        } else if (page == QLatin1String("Report journal")) {
            auto *report = qobject_cast<ReportPage *>(widget);
            report->tabBar()->setCurrentIndex(1);
        } else if (page == QLatin1String("Health profile edit")) {
            auto *profile = qobject_cast<ProfilePage *>(widget);
            QTRY_VERIFY(nothingLoading(widget));
            profile->state()->openEditView();
            QTRY_COMPARE(profile->currentView(), static_cast<QWidget *>(profile->editView()));
        }
        QTRY_VERIFY(shows(widget, shown) && nothingLoading(widget));
        QCoreApplication::processEvents(); // parts shown after their answers
        const QStringList unnamed = textsWithoutAccessibleName(&shell.window());
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("\n"))));
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
