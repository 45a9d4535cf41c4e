// The community feed's records: how each answer decodes (absent versus empty
// lists, wrong kinds, the envelopes' search and filter keys, the
// notification count present or absent) and what the request writers put on
// the wire (every key in order, the fixed values of the comment and mark
// request).

#include "model/add_explorCommunity/RequestDeleteExplorCommunity.h"
#include "model/add_explorCommunity/RequestEditExploreCommunity.h"
#include "model/add_explorCommunity/RequestaddExplorCommunity.h"
#include "model/delete_explore/RespnseDeleteExplorCommunity.h"
#include "model/explorcommunity/ResponseExplorCommunity.h"
#include "model/explorcommunitytag/ResponseExplorCommunityTag.h"
#include "model/notification/ResponseNotificationCount.h"
#include "model/notification/ResponseSetCount.h"
#include "model/notification_model/ResponseNotification.h"
#include "model/requesthugandhelp/RequestHugHelpInnerComment.h"
#include "model/requesthugandhelp/RequestInnerCommentHug.h"
#include "model/requesthugandhelp/RequestRemoveHelp.h"
#include "model/requesthugandhelp/ResquestExplorCommunityHugHelp.h"
#include "model/response_comment/ResponseInnerComment.h"
#include "model/response_view_tag/ResponseViewTag.h"
#include "model/responsehelphug/ResponseExplorCommunityHugHelp.h"
#include "model/responsehelphug/ResponseHugHelpInnerComment.h"
#include "model/tag_model/ReponseTag.h"

#include <QtTest>

#include <functional>

namespace {

// Decodes a JSON text as one answer record and writes it back.
using Decoder = std::function<Json(const Json &)>;

// Wraps fromJson and toJson of any record in one function type, so a single data column covers
// every answer. A row then checks the decoding errors and the written key order together.
template <typename Record>
Decoder decoder()
{
    return [](const Json &json) { return Record::fromJson(json).toJson(); };
}

// Lists the keys in the order the object yields them. The test below compares this order with the
// order the writers put the keys out.
QStringList keysOf(const Json &object)
{
    QStringList keys;
    for (const auto &item : object.items())
        keys << QString::fromStdString(item.key());
    return keys;
}

// The seventeen keys both post records write first, in written order.
const QStringList kPostKeys{"community_con_uid", "helpful", "hug", "is_admin", "stage_name", "photo_url", "name",
                            "rowNum", "community_con_id", "user_id", "community_con_date", "community_con_title",
                            "community_con_img_post", "community_con_content", "tag_id", "tag_name", "countComment"};

} // namespace

// Declares Decoder as a metatype, which QTest needs before it can be a data column.
Q_DECLARE_METATYPE(Decoder)

class ExplorCommunityModelsTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row: the record, the JSON given, and the JSON written back, or
    // "error" when the decoding fails.
    void decoding_data()
    {
        QTest::addColumn<Decoder>("decode");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");

        // One decoder per answer record, used across the rows below.
        const Decoder feed = decoder<ResponseExplorCommunity>();
        const Decoder topic = decoder<ResponseExplorCommunityTag>();
        const Decoder view = decoder<ResponseViewTag>();
        const Decoder comments = decoder<ResponseInnerComment>();
        const Decoder changed = decoder<RespnseDeleteExplorCommunity>();
        const Decoder mark = decoder<ResponseExplorCommunityHugHelp>();
        const Decoder commentMark = decoder<ResponseHugHelpInnerComment>();
        const Decoder topics = decoder<ReponseTag>();
        const Decoder notifications = decoder<ResponseNotification>();
        const Decoder count = decoder<ResponseNotificationCount>();
        const Decoder seen = decoder<ResponseSetCount>();
        // Envelope A has seven keys. Envelope B adds "searchby" after "total" and "filter" at the
        // end.
        const QString meta = R"("meta":{"message":"ok","status":"Success","code":1,"total":0,"search":null,"per_page":0,"current_page":0})";
        const QString metaB = R"("meta":{"message":"ok","status":"Success","code":1,"total":0,"searchby":0,"search":null,"per_page":0,"current_page":0,"filter":null})";

        // An empty array stays an empty list and is written back as one.
        QTest::newRow("feed: empty array is an empty list")
            << feed << R"({"exploreCommunityList":[]})" << R"({"exploreCommunityList":[]})";
        // A missing list key writes no list key back, while the envelope given comes back
        // unchanged.
        QTest::newRow("feed: no list key, no list") << feed << "{" + meta + "}" << "{" + meta + "}";
        // A null list counts as absent and is written as nothing, giving an empty object.
        QTest::newRow("feed: null list, no list") << feed << R"({"exploreCommunityList":null})" << "{}";
        // Keys not given are written as null in fixed order, whatever order the input used.
        // "photo" comes last and keeps any JSON kind, here an object.
        QTest::newRow("feed: a post's keys in order, photo kept whatever it is")
            << feed << R"({"exploreCommunityList":[{"photo":{"x":[1]},"name":"Tom","community_con_id":5}]})"
            << R"({"exploreCommunityList":[{"community_con_uid":null,"helpful":null,"hug":null,"is_admin":null,)"
               R"("stage_name":null,"photo_url":null,"name":"Tom","rowNum":null,"community_con_id":5,"user_id":null,)"
               R"("community_con_date":null,"community_con_title":null,"community_con_img_post":null,)"
               R"("community_con_content":null,"tag_id":null,"tag_name":null,"countComment":null,"photo":{"x":[1]}}]})";
        // The first element is fine, but a number for is_admin in the second fails the whole
        // answer with JsonTypeError.
        QTest::newRow("feed: is_admin as a number fails the whole answer")
            << feed << R"({"exploreCommunityList":[{"community_con_id":5},{"is_admin":1}]})" << "error";
        QTest::newRow("feed: a list element that is no object fails") << feed << R"({"exploreCommunityList":[5]})"
                                                                     << "error";
        QTest::newRow("feed: the list as an object fails") << feed << R"({"exploreCommunityList":{}})" << "error";
        // Envelope keys not given are written as null, and the search text is kept.
        QTest::newRow("feed: echoed search kept")
            << feed << R"({"meta":{"code":1,"search":"cough"}})"
            << R"({"meta":{"message":null,"status":null,"code":1,"total":null,"search":"cough","per_page":null,"current_page":null}})";
        QTest::newRow("feed: status must be text") << feed << R"({"meta":{"status":1}})" << "error";
        QTest::newRow("feed: the envelope as a list fails") << feed << R"({"meta":[]})" << "error";
        // The topic post writes its three keys after the shared seventeen. The absent
        // isHelpSelected is written as null.
        QTest::newRow("topic: marks and saved id after the post keys")
            << topic << R"({"exploreCommunityList":[{"isHugSelected":1,"commonissuesSaveId":7,"countComment":2}]})"
            << R"({"exploreCommunityList":[{"community_con_uid":null,"helpful":null,"hug":null,"is_admin":null,)"
               R"("stage_name":null,"photo_url":null,"name":null,"rowNum":null,"community_con_id":null,"user_id":null,)"
               R"("community_con_date":null,"community_con_title":null,"community_con_img_post":null,)"
               R"("community_con_content":null,"tag_id":null,"tag_name":null,"countComment":2,"isHelpSelected":null,)"
               R"("isHugSelected":1,"commonissuesSaveId":7}]})";
        QTest::newRow("topic: an echoed search text decodes")
            << topic << R"({"meta":{"code":1,"search":"sleep"}})"
            << R"({"meta":{"message":null,"status":null,"code":1,"total":null,"search":"sleep","per_page":null,"current_page":null}})";
        // The topic envelope takes search only as text or null, so a number fails.
        QTest::newRow("topic: a search of another kind fails") << topic << R"({"meta":{"search":3}})" << "error";
        // The number 1 decodes for isHugSelected but a boolean does not.
        QTest::newRow("topic: isHugSelected as a boolean fails")
            << topic << R"({"exploreCommunityList":[{"isHugSelected":true}]})" << "error";
        // The post view holds the post list, its comments and envelope A with "filter" added last.
        // Each comment is written with its fifteen keys in fixed order.
        QTest::newRow("post: post and comments")
            << view << R"({"exploreCommunityList":[],"view_commentOfComment":[{"gif_url":"g","hugCount":3}],"meta":{"code":1,"filter":null}})"
            << R"({"exploreCommunityList":[],"view_commentOfComment":[{"community_con_id":null,"conversation_comments_id":null,)"
               R"("comment_date":null,"community_con_uid":null,"comment_content":null,"gif_url":"g","user_id":null,)"
               R"("username":null,"photo_url":null,"stage_name":null,"type":null,"hugCount":3,"helpfulCount":null,)"
               R"("isHelpSelected":null,"isHugSelected":null}],"meta":{"message":null,"status":null,"code":1,"total":null,)"
               R"("search":null,"per_page":null,"current_page":null,"filter":null}})";
        // In this envelope "filter" decodes only as null.
        QTest::newRow("post: a filter value fails") << view << R"({"meta":{"code":1,"filter":"x"}})" << "error";
        QTest::newRow("post: an echoed search decodes")
            << view << R"({"meta":{"search":"x"}})"
            << R"({"meta":{"message":null,"status":null,"code":null,"total":null,"search":"x","per_page":null,"current_page":null,"filter":null}})";
        // A null comment list is written as nothing.
        QTest::newRow("comments: absent list") << comments << R"({"view_commentOfComment":null})" << "{}";
        // A number field given as text is not converted; decoding fails.
        QTest::newRow("comments: user_id as text fails")
            << comments << R"({"view_commentOfComment":[{"user_id":"12"}]})" << "error";
        QTest::newRow("comments: search must be text") << comments << R"({"meta":{"search":{}}})" << "error";
        // Envelope B round-trips unchanged, with searchby and filter in place.
        QTest::newRow("edit and delete: envelope B")
            << changed << "{" + metaB + "}" << "{" + metaB + "}";
        // The changed post must be an object; a list fails.
        QTest::newRow("edit and delete: the post as a list fails") << changed << R"({"exploreCommunity":[]})"
                                                                   << "error";
        // searchby decodes only as a number.
        QTest::newRow("edit and delete: searchby must be a number")
            << changed << R"({"meta":{"searchby":"1"}})" << "error";
        // activity_id is written first though given second. An empty gif_url stays empty text, not
        // null.
        QTest::newRow("mark: the activity row in order")
            << mark << R"({"add_Hug_helpful_Comment":{"gif_url":"","activity_id":4,"is_activity_hug":true}})"
            << R"({"add_Hug_helpful_Comment":{"activity_id":4,"community_con_uid":null,"user_id":null,)"
               R"("is_activity_date":null,"is_activity_view":null,"is_activity_hug":true,"is_activity_helpful":null,)"
               R"("is_activity_commented":null,"conversation_comments_id":null,"created_date":null,"created_by":null,)"
               R"("updated_date":null,"updated_by":null,"deleted_date":null,"deleted_by":null,"comment_content":null,"gif_url":""}})";
        // Activity flags decode only as booleans, not text.
        QTest::newRow("mark: a flag as text fails")
            << mark << R"({"add_Hug_helpful_Comment":{"is_activity_hug":"true"}})" << "error";
        QTest::newRow("comment mark: the activity row in order")
            << commentMark << R"({"add_Hug_helpful_Sub_Comment":{"conversation_comments_id":9}})"
            << R"({"add_Hug_helpful_Sub_Comment":{"conversationcomments_activity_id":null,"conversation_comments_id":9,)"
               R"("user_id":null,"is_activity_hug":null,"is_activity_helpful":null,"created_date":null,"created_by":null,)"
               R"("updated_date":null,"updated_by":null,"deleted_date":null,"deleted_by":null,"comment_content":null}})";
        // tag_id is written before tag_name whatever the input order.
        QTest::newRow("topics") << topics << R"({"tagList":[{"tag_name":"Sleep","tag_id":3}]})"
                                << R"({"tagList":[{"tag_id":3,"tag_name":"Sleep"}]})";
        // Unlike the feed, topic and comment envelopes, the topic-list envelope takes search of
        // any kind and writes it back as given.
        QTest::newRow("topics: search of any kind") << topics << R"({"meta":{"search":[1]}})"
                                                    << R"({"meta":{"message":null,"status":null,"code":null,"total":null,"search":[1],"per_page":null,"current_page":null}})";
        QTest::newRow("topics: tag_id as text fails") << topics << R"({"tagList":[{"tag_id":"3"}]})" << "error";
        // Keys come out in the record's fixed order, and timeago and gif_url stay as given.
        QTest::newRow("notifications: one entry in order")
            << notifications << R"({"notificationExploreCommunity":[{"gif_url":"g","timeago":"2 hours ago","is_activity_commented":true}]})"
            << R"({"notificationExploreCommunity":[{"name":null,"photo_url":null,"is_activity_hug":null,)"
               R"("is_activity_helpful":null,"is_activity_commented":true,"activity_id":null,"community_con_title":null,)"
               R"("photo":null,"tag_name":null,"user_id":null,"community_con_id":null,"timeago":"2 hours ago","gif_url":"g"}]})";
        QTest::newRow("notifications: photo must be text")
            << notifications << R"({"notificationExploreCommunity":[{"photo":5}]})" << "error";
        QTest::newRow("count: 3") << count << R"({"notificationCount":3})" << R"({"notificationCount":3})";
        // An absent count is written as null ahead of the envelope, where an absent list is left
        // out.
        QTest::newRow("count: absent is empty and written as null") << count << "{" + metaB + "}"
                                                                   << R"({"notificationCount":null,)" + metaB + "}";
        QTest::newRow("count: as text fails") << count << R"({"notificationCount":"3"})" << "error";
        QTest::newRow("marked seen: envelope only") << seen << "{" + metaB + "}" << "{" + metaB + "}";
        // This envelope's filter decodes only as null, so false fails.
        QTest::newRow("marked seen: filter must be null") << seen << R"({"meta":{"filter":false}})" << "error";
        // A top-level array is not an object and fails.
        QTest::newRow("not an object") << feed << "[]" << "error";
    }

    // Error rows must throw JsonTypeError from decode, not just any exception. Other rows compare
    // the compact dump text, so key order and spacing must match exactly.
    void decoding()
    {
        QFETCH(Decoder, decode);
        QFETCH(QString, input);
        QFETCH(QString, output);
        // The input is parsed outside the check, so a malformed input text would fail here rather
        // than count as a decoding error.
        const Json json = Json::parse(input.toStdString());
        if (output == u"error") {
            QVERIFY_THROWS_EXCEPTION(JsonTypeError, decode(json));
            return;
        }
        QCOMPARE(QString::fromStdString(decode(json).dump()), output);
    }

    // Each record is filled here and written at once, so a row holds only the written text and the
    // text expected.
    void requestWriters_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("expected");

        // Fields left unset are written as null, so a post without a topic writes tag_name as
        // null.
        RequestaddExplorCommunity post;
        post.user_id = 101;
        post.created_by = 101;
        post.community_con_title = QStringLiteral("T");
        QTest::newRow("new post without a topic writes null")
            << JsonModel::toQString(post.toJson())
            << R"({"user_id":101,"community_con_date":null,"community_con_uid":null,"community_con_title":"T",)"
               R"("community_con_img_post":null,"community_con_content":null,"created_date":null,"created_by":101,"tag_name":null})";

        // In the edit request the unset user_id and updated_by are written as 0, while unset texts
        // are null.
        RequestEditExploreCommunity edit;
        edit.community_con_id = 5;
        edit.countComment = 2;
        QTest::newRow("edit: every key in order")
            << JsonModel::toQString(edit.toJson())
            << R"({"community_con_id":5,"user_id":0,"community_con_date":null,"community_con_uid":null,)"
               R"("community_con_title":null,"community_con_content":null,"updated_date":null,"updated_by":0,)"
               R"("tag_name":null,"helpful":null,"hug":null,"stage_name":null,"photo_url":null,"name":null,)"
               R"("rowNum":null,"tag_id":null,"countComment":2})";

        RequestDeleteExplorCommunity removal;
        removal.community_con_id = 5;
        removal.deleted_by = 101;
        QTest::newRow("delete") << JsonModel::toQString(removal.toJson())
                                << R"({"community_con_id":5,"deleted_date":null,"deleted_by":101})";

        // The writer puts out is_activity_date true, is_activity_view false and
        // conversation_comments_id 0, whatever these fields were set to. The other fields are
        // written as set.
        ResquestExplorCommunityHugHelp mark;
        mark.community_con_uid = QStringLiteral("u");
        mark.user_id = 7;
        mark.created_by = 7;
        mark.is_activity_date = false;
        mark.is_activity_view = true;
        mark.conversation_comments_id = 99;
        mark.is_activity_hug = true;
        QTest::newRow("comment and mark: date, view and comment id are fixed")
            << JsonModel::toQString(mark.toJson())
            << R"({"community_con_uid":"u","user_id":7,"is_activity_date":true,"is_activity_view":false,)"
               R"("is_activity_hug":true,"is_activity_helpful":null,"is_activity_commented":null,)"
               R"("conversation_comments_id":0,"created_date":null,"created_by":7,"comment_content":null,"gif_url":null})";

        // Taking back a post mark writes only these two keys.
        RequestRemoveHelp takeBack;
        takeBack.community_con_uid = QStringLiteral("u");
        takeBack.user_id = 7;
        QTest::newRow("take back a post mark") << JsonModel::toQString(takeBack.toJson())
                                               << R"({"community_con_uid":"u","user_id":7})";

        // The unset hug flag is written as null next to the helpful flag that was set.
        RequestHugHelpInnerComment commentMark;
        commentMark.conversation_comments_id = 3;
        commentMark.user_id = 7;
        commentMark.created_by = 7;
        commentMark.is_activity_helpful = true;
        QTest::newRow("comment mark")
            << JsonModel::toQString(commentMark.toJson())
            << R"({"conversation_comments_id":3,"user_id":7,"is_activity_hug":null,"is_activity_helpful":true,)"
               R"("created_date":null,"created_by":7})";

        RequestInnerCommentHug commentTakeBack;
        commentTakeBack.conversation_comments_id = 3;
        commentTakeBack.user_id = 7;
        QTest::newRow("take back a comment mark") << JsonModel::toQString(commentTakeBack.toJson())
                                                  << R"({"conversation_comments_id":3,"user_id":7})";
    }

    // Plain text comparison of what each writer produced with the expected text.
    void requestWriters()
    {
        QFETCH(QString, written);
        QFETCH(QString, expected);
        QCOMPARE(written, expected);
    }

    // The topic post's writer puts its own three keys after the seventeen
    // it shares with the feed's post, which ends with "photo".
    void postRecordsShareTheirFirstKeys()
    {
        // Default-constructed records still write every key, so their key lists show the full
        // written order.
        QStringList tag = keysOf(ExploreCommunityListTag().toJson());
        QStringList feed = keysOf(ExploreCommunityList().toJson());
        // Both post records share their first seventeen keys. Only the tail differs: three mark
        // keys for the topic post and "photo" alone for the feed post.
        QCOMPARE(tag.mid(0, 17), kPostKeys);
        QCOMPARE(tag.mid(17), (QStringList{"isHelpSelected", "isHugSelected", "commonissuesSaveId"}));
        QCOMPARE(feed.mid(0, 17), kPostKeys);
        QCOMPARE(feed.mid(17), QStringList{"photo"});
    }
};

QTEST_GUILESS_MAIN(ExplorCommunityModelsTest)
#include "tst_explorcommunitymodels.moc"
