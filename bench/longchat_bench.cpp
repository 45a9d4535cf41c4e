// The patient chat and the doctor console with a long conversation (10,000
// messages by default) on the fake back end, over loopback HTTP. The back end
// runs in a process of its own (forked at the start, free to use any core), so
// that what is measured is the program's own time and memory:
//
// - opening: from the page's creation to the first frame that shows
//   messages (the request, the answer's decoding, the rows and the paint),
//   the UI thread's processor time for it, and the longest time the UI thread
//   could not respond meanwhile;
// - one send: from the press of "Send" to the request's arrival at the back
//   end, and the longest time the UI thread could not respond from the press
//   until the sent message is shown (and its processor time);
// - resident memory: with the page open on an empty conversation, with the
//   long one, after the sends, and once the page is left.
//
//   taskset -c 0 env QT_QPA_PLATFORM=offscreen build/bin/longchat_bench [RUNS] [MESSAGES]
//
// For the UI thread's instructions, one run under callgrind, collecting the
// openings alone, a file per thread (the UI thread's ends in -01):
//
//   valgrind --tool=callgrind --separate-threads=yes --toggle-collect='*measuredOpening*' \
//     build/bin/longchat_bench 1
//
// Goals, for both pages: opening at most 100 ms to the first frame, a send
// blocks the UI thread at most 16 ms, and the resident memory grows at most
// 30 MB over the page on an empty conversation and comes back when the page
// is left.

#include "AwaitTask.h"
#include "FakeBackend.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "SeededSession.h"

#include "global/AppFonts.h"
#include "global/LocalStorageService.h"
#include "pages/ChatDoctorPage.h"
#include "pages/ChatDoctorPageState.h"
#include "pages/chat/ChatPage.h"
#include "pages/chat/ChatPageState.h"
#include "widgets/AppStyle.h"
#include "widgets/ElevatedButton.h"
#include "widgets/PrimaryButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <malloc.h>
#include <sched.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const std::string kAddChat = "/api/Chat/addchat";
const std::string kAddByDoctor = "/api/Chat/addChatByAdmin";

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Processor time of the calling thread in ms.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Resident memory of the process in MiB.
double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    }
    return -1;
}

// Runs the event loop, sleeping while there is nothing to do (as the
// program's own loop does), until the condition holds; false after the
// time-out.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = 600000)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake; // looks at the condition at least every 5 ms
    wake.start(5);
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Runs the event loop for a while (late deletes, paints).
void settle(int ms = 300)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QElapsedTimer clock;
    clock.start();
    waitFor([&] { return clock.elapsed() >= ms; });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The longest gap between the ticks of a 1 ms timer on the UI thread: the
// longest time the window could not have responded.
class StallProbe
{
public:
    StallProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const Clock::time_point now = Clock::now();
            m_longest = std::max(m_longest, msBetween(m_last, now));
            m_last = now;
        });
    }
    void start()
    {
        m_longest = 0;
        m_last = Clock::now();
        m_timer.start();
    }
    double stop()
    {
        m_longest = std::max(m_longest, msBetween(m_last, Clock::now()));
        m_timer.stop();
        return m_longest;
    }

private:
    QTimer m_timer;
    Clock::time_point m_last;
    double m_longest = 0;
};

// The first paint of a message bubble after start().
class FramePaintWatch : public QObject
{
public:
    FramePaintWatch() { qApp->installEventFilter(this); }
    ~FramePaintWatch() override { qApp->removeEventFilter(this); }
    void start()
    {
        m_painted = false;
    }
    bool painted() const { return m_painted; }
    Clock::time_point when() const { return m_when; }
    double cpuMs() const { return m_cpuMs; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_painted && event->type() == QEvent::Paint && watched->inherits("ChatBubble")) {
            m_painted = true;
            m_when = Clock::now();
            m_cpuMs = threadCpuMs();
        }
        return false;
    }

private:
    bool m_painted = false;
    Clock::time_point m_when;
    double m_cpuMs = 0;
};

// The back end in its own process. It writes a line per request it receives
// ("METHOD target") to a pipe, which a thread here reads as they come; on a
// command it gives the demo patient a conversation of one message or of the
// long one.
class BackendProcess
{
public:
    explicit BackendProcess(int messages);
    ~BackendProcess();

    int port() const { return m_port; }
    const FakeUser &demo() const { return m_demo; }
    const FakeUser &doctor() const { return m_doctor; }
    // The demo patient's conversation: one message, or the long one.
    void shortConversation() { command('S'); }
    void longConversation() { command('L'); }

    // Requests received so far whose target starts with the path, and when
    // the last of them came.
    int arrivals(const std::string &path) const;
    Clock::time_point lastArrival(const std::string &path) const;

private:
    void command(char what);
    void readLog();

    pid_t m_pid = -1;
    int m_port = 0;
    FakeUser m_demo;
    FakeUser m_doctor;
    int m_commands = -1;
    int m_replies = -1;
    int m_log = -1;
    std::thread m_reader;
    mutable std::mutex m_mutex;
    std::vector<std::pair<std::string, Clock::time_point>> m_arrivals;
};

// Gives the patient a conversation of `count` messages (newest first), half
// the patient's and half the doctor's, the newest dated now-ish so that the
// doctor's list shows the patient first.
void fillConversation(FakeBackend &backend, const std::string &patientName, int count)
{
    std::lock_guard lock(backend.dataMutex());
    FakeUser *patient = nullptr;
    const FakeUser *doctor = nullptr;
    for (auto &user : backend.users()) {
        if (user.username == patientName)
            patient = &user;
        if (user.userTypeId == 6 && !doctor)
            doctor = &user;
    }
    if (!patient || !doctor)
        qFatal("no seeded patient or doctor");
    const int room = patient->chatHistory.empty() ? 905 : patient->chatHistory.front()["chat_room_id"].get<int>();
    const FakeUser doctorCopy = *doctor;
    FakeJson history = FakeJson::array();
    for (int i = 0; i < count; ++i) {
        const FakeUser &author = i % 2 ? doctorCopy : *patient;
        const int minute = i % 60;
        const std::string date = "2030-01-" + std::string(i / 1440 % 28 + 1 < 10 ? "0" : "")
            + std::to_string(i / 1440 % 28 + 1) + "T" + (i / 60 % 24 < 10 ? "0" : "") + std::to_string(i / 60 % 24)
            + ":" + (minute < 10 ? "0" : "") + std::to_string(minute) + ":00";
        std::string text = "Message " + std::to_string(i) + ": my SpO2 was " + std::to_string(90 + i % 9)
            + " after the walk";
        if (i % 5 == 0)
            text += ", and I rested for a while before the stairs; the reading came back up slowly over ten minutes";
        FakeJson record{{"chat_id", backend.nextId()},
                        {"user_id", author.userId},
                        {"message_details", text},
                        {"message_date", date},
                        {"username", author.username},
                        {"user_type_name", author.userTypeName},
                        {"photo_url", ""},
                        {"chat_room_id", room}};
        history.push_back(record);
    }
    std::reverse(history.begin(), history.end());
    patient->chatHistory = std::move(history);
}

void runBackend(int commands, int replies, int messages)
{
    // The back end stands for a server elsewhere: any core will do.
    cpu_set_t all;
    CPU_ZERO(&all);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        CPU_SET(cpu, &all);
    sched_setaffinity(0, sizeof all, &all);
    FakeBackend backend;
    const int port = backend.start();
    backend.setLogging(true);
    const FakeUser demo = seededUser(backend, "demo");
    const FakeUser doctor = seededUser(backend, "doctor");
    dprintf(replies, "%d %d %s %d %s\n", port, demo.userId, demo.token.c_str(), doctor.userId,
            doctor.token.c_str());
    char what = 0;
    while (read(commands, &what, 1) == 1) {
        fillConversation(backend, "demo", what == 'L' ? messages : 1);
        if (write(replies, "k", 1) != 1)
            break;
    }
    backend.stop();
}

BackendProcess::BackendProcess(int messages)
{
    int commands[2];
    int replies[2];
    int log[2];
    if (pipe(commands) || pipe(replies) || pipe(log))
        qFatal("no pipes");
    std::fflush(stdout);
    m_pid = fork();
    if (m_pid == 0) {
        close(commands[1]);
        close(replies[0]);
        close(log[0]);
        dup2(log[1], STDOUT_FILENO);
        runBackend(commands[0], replies[1], messages);
        _exit(0);
    }
    close(commands[0]);
    close(replies[1]);
    close(log[1]);
    m_commands = commands[1];
    m_replies = replies[0];
    m_log = log[0];
    std::string line;
    char c = 0;
    while (read(m_replies, &c, 1) == 1 && c != '\n')
        line += c;
    char demoToken[256] = {};
    char doctorToken[256] = {};
    if (std::sscanf(line.c_str(), "%d %d %255s %d %255s", &m_port, &m_demo.userId, demoToken, &m_doctor.userId,
                    doctorToken)
        != 5)
        qFatal("the back end did not start");
    m_demo.token = demoToken;
    m_doctor.token = doctorToken;
    m_doctor.userTypeId = 6;
    m_reader = std::thread([this] { readLog(); });
}

BackendProcess::~BackendProcess()
{
    close(m_commands);
    waitpid(m_pid, nullptr, 0);
    m_reader.join();
    close(m_replies);
    close(m_log);
}

void BackendProcess::command(char what)
{
    char done = 0;
    if (write(m_commands, &what, 1) != 1 || read(m_replies, &done, 1) != 1)
        qFatal("the back end does not answer");
}

void BackendProcess::readLog()
{
    std::string line;
    char buffer[4096];
    for (ssize_t n; (n = read(m_log, buffer, sizeof buffer)) > 0;) {
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] != '\n') {
                line += buffer[i];
                continue;
            }
            const auto space = line.find(' ');
            std::lock_guard lock(m_mutex);
            m_arrivals.emplace_back(space == std::string::npos ? line : line.substr(space + 1), Clock::now());
            line.clear();
        }
    }
}

int BackendProcess::arrivals(const std::string &path) const
{
    std::lock_guard lock(m_mutex);
    return int(std::count_if(m_arrivals.begin(), m_arrivals.end(),
                             [&](const auto &arrival) { return arrival.first.rfind(path, 0) == 0; }));
}

Clock::time_point BackendProcess::lastArrival(const std::string &path) const
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_arrivals.rbegin(); it != m_arrivals.rend(); ++it) {
        if (it->first.rfind(path, 0) == 0)
            return it->second;
    }
    return {};
}

QAbstractButton *pressable(PrimaryButton *button)
{
    return button->button();
}

struct Figures
{
    std::vector<double> openMs;
    std::vector<double> openCpuMs;
    std::vector<double> openStallMs;
    std::vector<double> leaveMs;
    std::vector<double> sendStallMs;
    std::vector<double> pressToRequestMs;
    std::vector<double> sendMs;
    std::vector<double> sendCpuMs;
    double emptyMiB = 0;
    double openMiB = 0;
    double afterSendsMiB = 0;
    double leftMiB = 0;
    double leftTrimmedMiB = 0;
};

void printSeries(const char *what, std::vector<double> values)
{
    if (values.empty())
        return;
    std::sort(values.begin(), values.end());
    std::printf("  %-34s median %8.1f  min %8.1f  max %8.1f\n", what, values[values.size() / 2], values.front(),
                values.back());
}

void print(const char *page, int messages, const Figures &figures)
{
    std::printf("%s, %d messages\n", page, messages);
    printSeries("open to first frame (ms)", figures.openMs);
    printSeries("UI thread's processor time (ms)", figures.openCpuMs);
    printSeries("longest UI stall while opening (ms)", figures.openStallMs);
    printSeries("press to request at back end (ms)", figures.pressToRequestMs);
    printSeries("longest UI stall of a send (ms)", figures.sendStallMs);
    printSeries("press to sent message shown (ms)", figures.sendMs);
    printSeries("UI thread's processor time (ms)", figures.sendCpuMs);
    printSeries("leaving the page (ms)", figures.leaveMs);
    std::printf("  resident MiB: empty page %.1f, long conversation %.1f (+%.1f), after the sends %.1f (+%.1f),\n"
                "                left %.1f (+%.1f), left and heap trimmed %.1f (+%.1f)\n",
                figures.emptyMiB, figures.openMiB, figures.openMiB - figures.emptyMiB, figures.afterSendsMiB,
                figures.afterSendsMiB - figures.emptyMiB, figures.leftMiB, figures.leftMiB - figures.emptyMiB,
                figures.leftTrimmedMiB, figures.leftTrimmedMiB - figures.emptyMiB);
}

// One page kind: how to open it, when it has loaded, how to send.
template <typename Page>
struct PageDriver
{
    std::function<bool(Page &)> loaded;   // the conversation is in
    std::function<size_t(Page &)> shown;  // messages shown
    std::function<bool(Page &)> sending;  // a send is on its way
    std::function<void(Page &, const QString &)> type;
};

// The page made, shown and waited for until its first bubble is painted
// (callgrind collects this alone, see the top of the file).
template <typename Page>
[[gnu::noinline]] Page *measuredOpening(const PageDriver<Page> &driver, const FramePaintWatch &paints)
{
    auto *page = new Page;
    page->resize(1550, 800);
    page->show();
    if (!waitFor([&] { return driver.loaded(*page) && paints.painted(); }))
        qFatal("the page did not show the conversation");
    return page;
}

template <typename Page>
Figures measure(BackendProcess &backend, int runs, const std::string &sendPath, const PageDriver<Page> &driver)
{
    Figures figures;
    StallProbe probe;
    FramePaintWatch paints;

    // The page on an empty conversation (and everything it loads once).
    backend.shortConversation();
    for (int warm = 0; warm < 2; ++warm) {
        auto *page = new Page;
        page->resize(1550, 800);
        page->show();
        if (!waitFor([&] { return driver.loaded(*page); }))
            qFatal("the page did not load");
        settle();
        if (warm == 1)
            figures.emptyMiB = residentMiB();
        delete page;
        settle();
    }

    backend.longConversation();
    for (int run = 0; run < runs; ++run) {
        paints.start();
        probe.start();
        const Clock::time_point start = Clock::now();
        const double startCpu = threadCpuMs();
        Page *page = measuredOpening(driver, paints);
        figures.openStallMs.push_back(probe.stop());
        figures.openMs.push_back(msBetween(start, paints.when()));
        figures.openCpuMs.push_back(paints.cpuMs() - startCpu);
        settle();
        if (run == runs - 1) {
            figures.openMiB = residentMiB();
            // Sends, each waited for.
            for (int send = 0; send < runs; ++send) {
                const size_t before = driver.shown(*page);
                driver.type(*page, QStringLiteral("Evening reading %1: SpO2 96").arg(send));
                const int sent = backend.arrivals(sendPath);
                probe.start();
                const Clock::time_point press = Clock::now();
                const double pressCpu = threadCpuMs();
                pressable(page->sendButton())->click();
                if (!waitFor([&] { return !driver.sending(*page) && driver.shown(*page) > before; }))
                    qFatal("the send did not finish");
                const Clock::time_point done = Clock::now();
                const double doneCpu = threadCpuMs();
                figures.sendStallMs.push_back(probe.stop());
                if (backend.arrivals(sendPath) > sent)
                    figures.pressToRequestMs.push_back(msBetween(press, backend.lastArrival(sendPath)));
                figures.sendMs.push_back(msBetween(press, done));
                figures.sendCpuMs.push_back(doneCpu - pressCpu);
                settle(100);
            }
            settle();
            figures.afterSendsMiB = residentMiB();
        }
        const Clock::time_point leave = Clock::now();
        delete page;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        figures.leaveMs.push_back(msBetween(leave, Clock::now()));
        settle();
    }
    figures.leftMiB = residentMiB();
    malloc_trim(0);
    figures.leftTrimmedMiB = residentMiB();
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int messages = argc > 2 ? std::max(1, atoi(argv[2])) : 10000;
    // Before anything starts a thread.
    BackendProcess backend(messages);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "default.debug=false");
    qputenv("ULVO_SERVER_SCHEME", "http");
    qputenv("ULVO_SERVER_HOST", "127.0.0.1");
    qputenv("ULVO_API_PORT", QByteArray::number(backend.port()));
    QApplication app(argc, argv);
    // The program's faces and style, as its start-up installs them.
    AppFonts::install();
    AppStyle::install();
    LocalStorageService::useStores(std::make_shared<MemoryPreferences>(), std::make_shared<MemoryCredentialStore>());

    storeSession(backend.demo());
    awaitTask(LocalStorageService::setAutoReply(QStringLiteral("true")));
    PageDriver<ChatPage> chat;
    chat.loaded = [](ChatPage &page) { return !page.state()->userId().isEmpty(); };
    chat.shown = [](ChatPage &page) { return page.state()->messages().size(); };
    chat.sending = [](ChatPage &page) { return page.state()->isSending(); };
    chat.type = [](ChatPage &page, const QString &text) { page.state()->messageController.setText(text); };
    const Figures patient = measure(backend, runs, kAddChat, chat);
    print("patient chat", messages, patient);
    std::fflush(stdout);

    storeSession(backend.doctor());
    PageDriver<ChatDoctorPage> console;
    console.loaded = [](ChatDoctorPage &page) { return !page.state()->chat().empty(); };
    console.shown = [](ChatDoctorPage &page) { return page.state()->chat().size(); };
    console.sending = [](ChatDoctorPage &page) { return page.state()->isSending(); };
    console.type = [](ChatDoctorPage &page, const QString &text) { page.state()->messageController.setText(text); };
    const Figures doctorFigures = measure(backend, runs, kAddByDoctor, console);
    print("doctor console", messages, doctorFigures);
    LocalStorageService::useStores(nullptr, nullptr);
    return 0;
}
