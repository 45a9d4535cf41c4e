#pragma once

// The explore-community page's composers without widgets: the feed's and the
// topic's prompts and composers, the feed composer's topic, the picture
// waiting for the next post with its preview, and posting. A part of
// ExplorCommunityPageState, which composes it.

#include "model/tag_model/TagList.h"
#include "widgets/TextEditingController.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class ExplorCommunityPageState;

class CommunityComposerState : public QObject
{
    Q_OBJECT
public:
    static inline const QString titleRequiredText = QStringLiteral("Conversation Title Required");
    static inline const QString contentRequiredText = QStringLiteral("Conversation Content Required");
    static inline const QString pictureTooLargeText = QStringLiteral("Uploaded image size should not be more then 4MB.");

    explicit CommunityComposerState(ExplorCommunityPageState &page);

    TextEditingController conversationController;    // the feed's collapsed prompt
    TextEditingController tagConversationController; // the topic's collapsed prompt
    TextEditingController titleController;           // feed composer
    TextEditingController contentController;
    TextEditingController tagTitleController;        // topic composer
    TextEditingController tagContentController;

    bool showStartField() const { return m_showStartField; }
    bool showComposer() const { return m_showComposer; }
    bool showTagStartField() const { return m_showTagStartField; }
    bool showTagComposer() const { return m_showTagComposer; }
    const std::optional<TagList> &selectedTag() const { return m_selectedTag; }
    // The topic the feed composer posts into: the chosen one, else the first
    // loaded topic.
    std::optional<TagList> composerTag() const;

    // The picture waiting for the next post (a local path) and its preview.
    const std::optional<QString> &pickedImage() const { return m_pickedImage; }
    const std::optional<QStringList> &pickedPaths() const { return m_pickedPaths; }
    double widthNew() const { return m_widthNew; }
    double heightNew() const { return m_heightNew; }
    std::optional<double> imageSize() const { return m_imageSize; }
    double maxheight() const { return m_maxheight; }
    double maxheightView() const { return m_maxheightView; }

    // The composers' prompts, "Cancel" and the feed composer's topic choice.
    void openComposer();
    void cancelComposer();
    void openTagComposer();
    void cancelTagComposer();
    void setSelectedTag(const TagList &tag);
    // The topic composer closes and its prompt comes back (leaving a topic).
    void closeTagComposer();

    // "Done" of the feed composer and of the topic composer.
    QCoro::Task<> onClickAddExplorCommunity();
    QCoro::Task<> onClickAddExplorCommunityTag();
    // "Photo": picks the picture for the next post.
    QCoro::Task<> pickFiles();
    // The picture waiting goes (a switch of views).
    void clearPickedImage();
    // The preview's heights come back to their default.
    void resetPreviewHeights();

private:
    QCoro::Task<> addPost(bool fromTopic);

    ExplorCommunityPageState &m_page;

    bool m_showStartField = true;
    bool m_showComposer = false;
    bool m_showTagStartField = true;
    bool m_showTagComposer = false;
    std::optional<TagList> m_selectedTag;

    std::optional<QStringList> m_pickedPaths;
    std::optional<QString> m_pickedImage;
    double m_widthNew = 0.0;
    double m_heightNew = 0.0;
    std::optional<double> m_imageSize;
    double m_maxheight = 200.0;
    double m_maxheightView = 200.0;
};
