#pragma once

// What the tests of the explore-community page's states share: the fake back
// end over real HTTP with the demo user signed in, a fresh page state per
// test with its alerts recorded, the toasts and the file dialogs, and the
// helpers that open a post, wait for the assistant and write pictures. A
// test class derives from it and calls initFixtureCase(), initFixture() and
// cleanupFixture() from its initTestCase(), init() and cleanup().

#include "AwaitTask.h"
#include "FakeFileDialogs.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "RecordChecks.h"
#include "TestSupport.h"

#include "FakeCommunity.h"
#include "global/Clock.h"
#include "global/LocalStorageService.h"
#include "pages/communitydesktop/CommunityAssistant.h"
#include "pages/communitydesktop/CommunityPostState.h"
#include "pages/communitydesktop/CommunityTopicState.h"
#include "pages/communitydesktop/ExplorCommunityPageState.h"
#include "platform/api/NativeToastPlugin.h"
#include "platform/api/PluginRegistry.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <string>

class CommunityStateFixture : public QObject
{
protected:
    static inline const std::string kRoot = "/api/ExploreCommunity/";
    static inline const std::string kList = kRoot + "get_explore_community_list";
    static inline const std::string kView = kRoot + "explore_community_filter_poup_User_id";
    static inline const std::string kComments = kRoot + "show_commentOfComment";
    static inline const std::string kAddPost = kRoot + "addexplorecommunity";
    static inline const std::string kAddComment = kRoot + "add_Comment";
    static inline const std::string kUpload = "/api/UserProfile/uploadimage";

    class RecordingToasts : public NativeToastPlugin
    {
    public:
        void showToast(const QString &text) override { shown << text; }
        QStringList shown;
    };

    // A feed page of `count` posts numbered from `firstId`.
    static std::string feedPage(int count, int firstId = 1000)
    {
        FakeJson list = FakeJson::array();
        for (int i = 0; i < count; ++i)
            list.push_back(FakeJson{{"community_con_id", firstId + i},
                                    {"community_con_uid", "uid-" + std::to_string(firstId + i)},
                                    {"community_con_title", "Post " + std::to_string(firstId + i)},
                                    {"user_id", 5}});
        return FakeJson{{"exploreCommunityList", list}, {"meta", {{"code", 1}, {"message", "Success"}}}}.dump();
    }

    static QString queryOf(const RecordedRequest &request)
    {
        const auto mark = request.target.find('?');
        return mark == std::string::npos ? QString() : QString::fromStdString(request.target.substr(mark + 1));
    }

    static QStringList queriesTo(FakeBackend &backend, const std::string &path)
    {
        QStringList queries;
        for (const auto &request : backend.requestsTo(path))
            queries << queryOf(request);
        return queries;
    }

    // A PNG of the size given, padded with trailing bytes to `bytes` when that
    // is larger (readers stop at the picture's end).
    static QString writePicture(const QString &path, int width, int height, qint64 bytes = 0, const char *format = "PNG")
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(40, 120, 200));
        if (!image.save(path, format))
            qFatal("cannot write %s", qPrintable(path));
        if (bytes > 0) {
            QFile file(path);
            file.open(QIODevice::Append);
            const qint64 missing = bytes - file.size();
            if (missing < 0)
                qFatal("picture larger than %lld bytes", bytes);
            file.write(QByteArray(missing, '\0'));
        }
        return path;
    }

    static QString str(const FakeJson &value)
    {
        return QString::fromStdString(value.get<std::string>());
    }

    std::unique_ptr<LocalBackend> m_backend;
    std::unique_ptr<ExplorCommunityPageState> m_state;
    std::shared_ptr<RecordingToasts> m_toasts = std::make_shared<RecordingToasts>();
    FakeFileDialogs *m_dialogs = nullptr;
    QStringList m_alerts;
    FakeUser m_demo;
    QTemporaryDir m_files;

    FakeBackend &backend() { return m_backend->backend(); }
    FakeAssistant &assistant() { return m_backend->assistant(); }
    ExplorCommunityPageState &state() { return *m_state; }

    // The comments the fake keeps for a post, by author.
    QList<int> commentAuthors(int postId)
    {
        std::lock_guard lock(backend().dataMutex());
        QList<int> authors;
        for (const FakeComment &comment : backend().community().comments)
            if (comment.postId == postId)
                authors << comment.userId;
        return authors;
    }

    const FakePost *fakePost(int postId)
    {
        std::lock_guard lock(backend().dataMutex());
        return backend().community().findPost(postId);
    }

    QString uidOf(int postId)
    {
        std::lock_guard lock(backend().dataMutex());
        return QString::fromStdString(backend().community().findPost(postId)->uid);
    }

    // Opens one post and waits for it and its first comments.
    void openPost(int postId)
    {
        ExploreCommunityList post;
        post.community_con_id = postId;
        post.tag_name = QStringLiteral("COPD");
        state().post().openPost(post);
        QTRY_COMPARE(state().post().tagPostList().size(), size_t(1));
        QTRY_VERIFY(!CommunityAssistant::instance().isBusy(uidOf(postId)));
    }

    void waitForAssistant(int postId)
    {
        QTRY_VERIFY(!CommunityAssistant::instance().isBusy(uidOf(postId)));
    }

    void initFixtureCase()
    {
        PluginRegistry::instance().registerPlugin(NativeToastPlugin::pluginName(), m_toasts);
        CommunityTopicState::setTopicLoadPauseMs(20);
        QVERIFY(m_files.isValid());
    }

    void initFixture()
    {
        m_backend = std::make_unique<LocalBackend>();
        LocalStorageService::useStores(std::make_shared<MemoryPreferences>(), std::make_shared<MemoryCredentialStore>());
        m_demo = m_backend->signIn("demo");
        m_dialogs = &FakeFileDialogs::install();
        m_toasts->shown.clear();
        m_alerts.clear();
        m_state = std::make_unique<ExplorCommunityPageState>();
        connect(m_state.get(), &ExplorCommunityPageState::alertRequested, this,
                [this](const QString &message) { m_alerts << message; });
    }

    void cleanupFixture()
    {
        m_state.reset();
        Clock::setSource(nullptr);
        // Assistant tasks of this test end before its servers go.
        QTRY_VERIFY(CommunityAssistant::instance().isIdle());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_backend.reset();
    }
};
