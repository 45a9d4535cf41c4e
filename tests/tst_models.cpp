// The account and profile models: strict decoding of the answers, the
// envelope's key sets, lists and nested records, request bodies as they go on
// the wire, and the session that decoding a user record stores.

#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"

#include "global/LocalStorageService.h"
#include "model/Meta.h"
#include "model/RequestRefToken.h"
#include "model/RequestSaveDelete.h"
#include "model/RequestUser.h"
#include "model/RequestWithoutImage.h"
#include "model/profilefrom_activity/ResponseFromActivity.h"
#include "model/response_bloc/ResponseBloc.h"
#include "model/response_save_profile/ResponseProfileSaveList.h"
#include "model/response_save_profile/ResponseSaveDelete.h"
#include "model/responsegetuser/ResponseGetUser.h"
#include "model/responselogin/ResponseLogin.h"
#include "model/send_email/RequestSendEmail.h"
#include "model/send_email/ResponseSendEmail.h"
#include "networking/RefusedAnswer.h"

#include <QCoroTask>
#include <QRegularExpression>
#include <QtTest>

#include <limits>

#include <functional>
#include <map>

using namespace std::chrono_literals;

namespace QTest {
// Lets QCOMPARE print an optional text when a comparison fails: the value itself, or "nothing"
// when it is empty. The result is copied with qstrdup because QTest frees the string it gets back
// with delete[].
template <>
char *toString(const std::optional<QString> &value)
{
    return value ? QTest::toString(*value) : qstrdup("nothing");
}
} // namespace QTest

namespace {

// Decodes the JSON text with one answer class and gives the answer's JSON back.
using Decoder = std::function<Json(const Json &)>;

// Wraps one answer class as a Decoder: it decodes with fromJson and at once encodes back with
// toJson, so a data row can name the class as a string. A JsonTypeError thrown by fromJson passes
// straight out of the lambda, which is what the failing rows rely on.
template <typename Answer>
Decoder decoderOf()
{
    return [](const Json &json) { return Answer::fromJson(json).toJson(); };
}

// Built once, on the first call, as a function-local static. The keys are the exact names the data
// rows use. Two of the envelope entries spell out the Meta template's key set and field kinds
// directly, where the others use the aliases of the model files.
const std::map<QString, Decoder> &decoders()
{
    static const std::map<QString, Decoder> all{
        {"ResponseLogin", decoderOf<ResponseLogin>()},
        {"ResponseSendEmail", decoderOf<ResponseSendEmail>()},
        {"ResponseGetUser", decoderOf<ResponseGetUser>()},
        {"ResponseBloc", decoderOf<ResponseBloc>()},
        {"ResponseSaveDelete", decoderOf<ResponseSaveDelete>()},
        {"ResponseProfileSaveList", decoderOf<ResponseProfileSaveList>()},
        {"ResponseFromActivity", decoderOf<ResponseFromActivity>()},
        // Envelopes of the three key sets, with the variants of "search" and "filter".
        {"Meta A any", decoderOf<responselogin::Meta>()},
        {"Meta A text", decoderOf<response_save_profile::Meta>()},
        {"Meta B any", decoderOf<send_email::Meta>()},
        {"Meta B text", decoderOf<response_bloc::Meta>()},
        {"Meta B null-only", decoderOf<::Meta<MetaKeySet::B, MetaFieldKind::NullOnly, MetaFieldKind::NullOnly>>()},
        {"Meta C text", decoderOf<::Meta<MetaKeySet::C, MetaFieldKind::Text, MetaFieldKind::Text>>()},
    };
    return all;
}

// Parses the text and runs the named decoder on it. at() throws std::out_of_range for a name that
// is not in the map, so a misspelt row name fails the test instead of passing as a JsonTypeError.
Json decode(const QString &decoder, const QString &text)
{
    return decoders().at(decoder)(Json::parse(text.toStdString()));
}

// Compact text with no spaces. The expected texts list their keys in the models' order, which is
// not alphabetical, so these comparisons hold only if Json keeps keys in the order they were
// written.
QString dumped(const Json &json)
{
    return QString::fromStdString(json.dump());
}

// A complete user record in the server's key order. The session tests expect its user_id,
// user_type_id, token, refereshtoken and expiry to be stored, as "101", "1", "Bearer tok-1",
// "ref-1" and the expiry text.
const char *const kUserRecord =
    R"({"user_id":101,"email":"demo@ulvo.test","username":"demo","password":null,"cnf_password":null,)"
    R"("user_type_id":1,"user_type_name":"Respiratory","type":1,"name":"Alex Morgan","photo_url":"a.png",)"
    R"("created_by":101,"created_date":"2026-01-02T03:04:05","updated_date":"2026-01-03T03:04:05",)"
    R"("updated_by":101,"deleted_date":null,"deleted_by":null,"chat_room_id":1001,"token":"tok-1",)"
    R"("refereshtoken":"ref-1","refereshtokenExpiryTime":"2026-02-01T10:00:00","photo":null,)"
    R"("towstepverification":false,"emailVerification":true})";

// The envelope with key set A's seven keys. kMetaB has B's nine keys, which adds searchby and
// filter.
const char *const kMetaA =
    R"({"message":"Success","status":"Success","code":1,"total":0,"search":null,"per_page":0,"current_page":0})";
const char *const kMetaB = R"({"message":"Success","status":"Success","code":1,"total":0,"searchby":0,)"
                           R"("search":null,"per_page":0,"current_page":0,"filter":null})";

// The symptoms text contains ")" followed by a quote, which would end an ordinary R"( literal.
// That line therefore uses the ~ delimiter.
const char *const kUserprofile =
    R"({"user_id":101,"email":"demo@ulvo.test","username":"demo","password":null,"cnf_password":null,)"
    R"("user_type_id":1,"user_type_name":"Respiratory","type":1,"name":"Alex Morgan","photo_url":"a.png",)"
    R"("created_date":"2026-01-02T03:04:05","updated_date":"2026-01-03T03:04:05","updated_by":101,)"
    R"("deleted_date":null,"deleted_by":null,"token":null,"userdetails_id":401,"stage_id":0,)"
    R"("stage_name":"Grade II","total_stars":0,"total_hug":12,"total_helpful":7,"summary":"Walking daily",)"
    R"~("types_of_symptoms":"Fatigue|:Other|:(night sweats)","types_of_treatments":"Oxygen therapy",)~"
    R"("story":"Since 2019","photo":null,"mobileNo":"7400 123450","mobileCountryCode":"GB"})";

// Feature flags. Every key holds a boolean except vendorString and portString, which hold text.
const char *const kFlags =
    R"({"towstepverification":false,"battery":true,"reading":true,"live":true,"heartRate":true,"spo2":true,)"
    R"("report":true,"readingSetting":true,"expert":true,"chat":true,"notes":true,"expertSetting":true,)"
    R"("community":true,"main":true,"communIssues":true,"exploreCommunity":true,"profile":true,)"
    R"("communitySetting":true,"deviceFilterType":true,"vendorString":"1155,22336","portString":"ttyACM0",)"
    R"("gettingStarted":true})";

// A saved item whose photo is empty text rather than null, so the round trip also checks that
// empty text stays text.
const char *const kSavedItem = R"({"commonissuesSaveId":17,"commonissues_id":3,"community_con_id":0,"user_id":5,)"
                               R"("title":"Breathing at night","description":"Raise the bed","photo":""})";

// An activity entry with gif_url as empty text.
const char *const kActivity =
    R"({"msgString":"You posted","photo_url":"a.png","dateDiff":"2 days ago","gif_url":""})";

// The format with %1 (and %2) replaced by the parts.
QString text(const char *format, const char *a, const char *b = nullptr)
{
    // The format is read as UTF-8 before any part is put in.
    const QString result = QString::fromUtf8(format);
    // With two parts, the two-argument arg replaces every %1 and %2 in one pass. The "saved list"
    // row shows this: "[%1,%1]" becomes the same item twice, and %2 becomes the envelope.
    return b ? result.arg(QString::fromUtf8(a), QString::fromUtf8(b)) : result.arg(QString::fromUtf8(a));
}

} // namespace

// Data-driven tests. Each _data function fills rows, and the matching function runs once per row.
class ModelsTest : public QObject
{
    Q_OBJECT

private:
    // Both stores are replaced in init before each test, so a session stored by one test is never
    // seen by the next.
    std::shared_ptr<MemoryPreferences> m_preferences;
    // The in-memory credential store lets a test delay its writes and read back the list of
    // operations it received.
    std::shared_ptr<MemoryCredentialStore> m_credentials;

    // Waits for one of LocalStorageService's asynchronous getters. QCoro::waitFor runs an event
    // loop until the task finishes and hands back its value.
    template <typename Getter>
    static std::optional<QString> stored(Getter getter)
    {
        return QCoro::waitFor(getter());
    }

private slots:
    // Runs before each test function.
    void init()
    {
        m_preferences = std::make_shared<MemoryPreferences>();
        m_credentials = std::make_shared<MemoryCredentialStore>();
        // Every later LocalStorageService read and write goes to these two in-memory stores.
        LocalStorageService::useStores(m_preferences, m_credentials);
    }

    // A complete answer decodes and encodes back to the same text: every key,
    // in order, of the kind the server sends.
    void completeAnswersRoundTrip_data()
    {
        QTest::addColumn<QString>("decoder");
        QTest::addColumn<QString>("json");

        // Each row joins the shared records into an answer. The expected text is the input parsed
        // and dumped again, so spacing does not matter, but key order and the JSON kind of each
        // value do.
        QTest::newRow("sign-in") << "ResponseLogin" << text(R"({"user":%1,"meta":%2})", kUserRecord, kMetaA);
        QTest::newRow("mail") << "ResponseSendEmail" << text(R"({"meta":%1})", kMetaB);
        QTest::newRow("profile") << "ResponseGetUser" << text(R"({"userprofile":%1,"meta":%2})", kUserprofile, kMetaA);
        QTest::newRow("feature block") << "ResponseBloc" << text(R"({"data":%1,"meta":%2})", kFlags, kMetaB);
        QTest::newRow("saved removal")
            << "ResponseSaveDelete" << text(R"({"commonissuesSave":%1,"meta":%2})", kSavedItem, kMetaA);
        QTest::newRow("saved list")
            << "ResponseProfileSaveList" << text(R"({"data":[%1,%1],"meta":%2})", kSavedItem, kMetaA);
        QTest::newRow("activity")
            << "ResponseFromActivity" << text(R"({"msglst":[%1],"meta":%2})", kActivity, kMetaA);
        // Gives cnf_password an object, name a number and photo an array, and wraps the record as
        // {"user":...} with no meta. The answer therefore writes back only the user key. Each
        // replace changes the string in place and returns it, which lets the calls chain.
        QTest::newRow("any-valued keys keep what came")
            << "ResponseLogin"
            << QString(kUserRecord)
                   .replace(R"("cnf_password":null)", R"("cnf_password":{"a":[1,2.5]})")
                   .replace(R"("name":"Alex Morgan")", R"("name":42)")
                   .replace(R"("photo":null)", R"("photo":[true])")
                   .prepend(R"({"user":)")
                   .append("}");
    }

    void completeAnswersRoundTrip()
    {
        QFETCH(QString, decoder);
        QFETCH(QString, json);
        // Both sides go through dump, so the comparison is between compact texts.
        QCOMPARE(dumped(decode(decoder, json)), QString::fromStdString(Json::parse(json.toStdString()).dump()));
    }

    // A value of another JSON kind than the key's fails the whole answer,
    // however deep it sits.
    void wrongKindFailsTheAnswer_data()
    {
        QTest::addColumn<QString>("decoder");
        QTest::addColumn<QString>("json");

        QTest::newRow("answer is an array") << "ResponseLogin" << "[]";
        QTest::newRow("answer is text") << "ResponseGetUser" << R"("ok")";
        QTest::newRow("user id as text") << "ResponseLogin" << R"({"user":{"user_id":"101"}})";
        // A real number is refused for an integer key.
        QTest::newRow("user id as real") << "ResponseLogin" << R"({"user":{"user_id":101.5}})";
        // Above the signed 64-bit range the parser keeps an unsigned integer,
        // which must not wrap to a negative id.
        QTest::newRow("user id above 2^63-1") << "ResponseLogin" << R"({"user":{"user_id":9223372036854775808}})";
        // This is the largest unsigned 64-bit value, so the code cannot be read as a signed 64-bit
        // integer.
        QTest::newRow("code at 2^64-1") << "ResponseSendEmail" << R"({"meta":{"code":18446744073709551615}})";
        QTest::newRow("flag as text") << "ResponseLogin" << R"({"user":{"emailVerification":"true"}})";
        QTest::newRow("user is an array") << "ResponseLogin" << R"({"user":[]})";
        QTest::newRow("meta is text") << "ResponseSendEmail" << R"({"meta":"failed"})";
        QTest::newRow("searchby as text") << "ResponseSendEmail" << R"({"meta":{"searchby":"1"}})";
        QTest::newRow("profile name as number") << "ResponseGetUser" << R"({"userprofile":{"name":5}})";
        QTest::newRow("hug count as text") << "ResponseGetUser" << R"({"userprofile":{"total_hug":"3"}})";
        QTest::newRow("flag as number") << "ResponseBloc" << R"({"data":{"live":1}})";
        QTest::newRow("vendor filter as number") << "ResponseBloc" << R"({"data":{"vendorString":1155}})";
        QTest::newRow("saved list is an object") << "ResponseProfileSaveList" << R"({"data":{}})";
        QTest::newRow("saved item is a number") << "ResponseProfileSaveList" << R"({"data":[17]})";
        QTest::newRow("saved id as text") << "ResponseProfileSaveList" << R"({"data":[{"commonissuesSaveId":"17"}]})";
        // One wrong item fails the whole list and the answer. It is not dropped while the good
        // item is kept.
        QTest::newRow("bad item after a good one")
            << "ResponseFromActivity" << R"({"msglst":[{"gif_url":""},{"gif_url":3}]})";
        QTest::newRow("removed item is an array") << "ResponseSaveDelete" << R"({"commonissuesSave":[]})";
        // The record decodes first, but the wrong kind in meta still throws for the whole answer.
        QTest::newRow("bad meta after a good record")
            << "ResponseGetUser" << R"({"userprofile":{"user_id":5},"meta":{"current_page":"1"}})";
    }

    void wrongKindFailsTheAnswer()
    {
        QFETCH(QString, decoder);
        QFETCH(QString, json);
        // Only a JsonTypeError passes the row. Any other exception type, such as one from the
        // parser or from at(), fails it.
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, decode(decoder, json));
    }

    // The envelope: its key set decides which keys it reads and writes, and
    // "search"/"filter" take text, any value, or only null as the model file says.
    void envelopeKeySets_data()
    {
        QTest::addColumn<QString>("decoder");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected"); // empty: the decoding fails

        // All nine keys, with search and filter filled in by arg. For example, arg("\"q\"",
        // "\"f\"") gives "search":"q" and "filter":"f".
        const QString all = R"({"message":"m","status":"s","code":1,"total":2,"searchby":3,"search":%1,)"
                            R"("per_page":4,"current_page":5,"filter":%2})";
        // Key set A neither reads nor writes searchby or filter, even when the input holds them.
        QTest::newRow("A keeps its seven keys")
            << "Meta A text" << all.arg(R"("q")", R"("f")")
            << R"({"message":"m","status":"s","code":1,"total":2,"search":"q","per_page":4,"current_page":5})";
        QTest::newRow("B keeps its nine keys")
            << "Meta B text" << all.arg(R"("q")", R"("f")")
            << R"({"message":"m","status":"s","code":1,"total":2,"searchby":3,"search":"q","per_page":4,)"
               R"("current_page":5,"filter":"f"})";
        QTest::newRow("C has filter but no searchby")
            << "Meta C text" << all.arg(R"("q")", R"("f")")
            << R"({"message":"m","status":"s","code":1,"total":2,"search":"q","per_page":4,"current_page":5,)"
               R"("filter":"f"})";
        // An empty envelope writes every key of its set as null. Lists and nested records in
        // answers behave differently: they are left out when they are missing.
        QTest::newRow("empty A writes nulls")
            << "Meta A any" << "{}"
            << R"({"message":null,"status":null,"code":null,"total":null,"search":null,"per_page":null,)"
               R"("current_page":null})";
        QTest::newRow("empty B writes nulls")
            << "Meta B any" << "{}"
            << R"({"message":null,"status":null,"code":null,"total":null,"searchby":null,"search":null,)"
               R"("per_page":null,"current_page":null,"filter":null})";
        QTest::newRow("any search keeps an object")
            << "Meta A any" << R"({"search":{"term":"x"}})"
            << R"({"message":null,"status":null,"code":null,"total":null,"search":{"term":"x"},"per_page":null,)"
               R"("current_page":null})";
        QTest::newRow("any filter keeps a number")
            << "Meta B any" << R"({"filter":7})"
            << R"({"message":null,"status":null,"code":null,"total":null,"searchby":null,"search":null,)"
               R"("per_page":null,"current_page":null,"filter":7})";
        QTest::newRow("text search refuses a number") << "Meta B text" << R"({"search":5})" << "";
        QTest::newRow("text filter refuses a bool") << "Meta C text" << R"({"filter":false})" << "";
        QTest::newRow("null-only search refuses text") << "Meta B null-only" << R"({"search":"x"})" << "";
        // Empty text is still text, so a null-only field refuses it.
        QTest::newRow("null-only search refuses empty text") << "Meta B null-only" << R"({"search":""})" << "";
        QTest::newRow("null-only filter refuses a number") << "Meta B null-only" << R"({"filter":0})" << "";
        // Null and an absent key both come out as null, and code 0 is kept as 0.
        QTest::newRow("null-only accepts null and absence")
            << "Meta B null-only" << R"({"search":null,"code":0})"
            << R"({"message":null,"status":null,"code":0,"total":null,"searchby":null,"search":null,)"
               R"("per_page":null,"current_page":null,"filter":null})";
        QTest::newRow("code as text 1") << "Meta A any" << R"({"code":"1"})" << "";
        // 1.0 is refused even though its value is whole, because it is a real number and not an
        // integer.
        QTest::newRow("code as real") << "Meta A any" << R"({"code":1.0})" << "";
        QTest::newRow("status as number") << "Meta B any" << R"({"status":200})" << "";
        QTest::newRow("message as number") << "Meta A text" << R"({"message":0})" << "";
    }

    void envelopeKeySets()
    {
        QFETCH(QString, decoder);
        QFETCH(QString, json);
        QFETCH(QString, expected);
        // No row expects empty output from a successful decode, so an empty expected text can
        // stand for a failing row.
        if (expected.isEmpty())
            QVERIFY_THROWS_EXCEPTION(JsonTypeError, decode(decoder, json));
        else
            QCOMPARE(dumped(decode(decoder, json)), expected);
    }

    // The edges of the 64-bit range read as they are.
    void integersAtTheEdgesOfTheRange()
    {
        using Meta = responselogin::Meta;
        // The two ends of qint64, 2^63-1 and -2^63, must decode exactly.
        const Meta largest = Meta::fromJson(Json::parse(R"({"code":9223372036854775807})"));
        QCOMPARE(largest.code, std::optional<qint64>(std::numeric_limits<qint64>::max()));
        const Meta smallest = Meta::fromJson(Json::parse(R"({"code":-9223372036854775808})"));
        QCOMPARE(smallest.code, std::optional<qint64>(std::numeric_limits<qint64>::min()));
    }

    void envelopeCodeDecidesSuccess()
    {
        using Meta = responselogin::Meta;
        // Code 1 counts as an answer, while code 0 and a missing code do not.
        QVERIFY(isAnsweredCode(Meta::fromJson(Json::parse(R"({"code":1})")).code));
        QVERIFY(!isAnsweredCode(Meta::fromJson(Json::parse(R"({"code":0})")).code));
        const Meta withoutCode = Meta::fromJson(Json::parse(R"({"message":"x"})"));
        QVERIFY(!withoutCode.code.has_value());
        QVERIFY(!isAnsweredCode(withoutCode.code));
        // An answer without its envelope is no yes either.
        struct Answer
        {
            std::optional<Meta> meta;
        };
        // isAnswered accepts a local struct that has nothing but an optional meta member, so meta
        // is all it needs.
        QVERIFY(isAnswered(Answer{Meta::fromJson(Json::parse(R"({"code":1})"))}));
        QVERIFY(!isAnswered(Answer{}));
    }

    // A list is created only when its key holds a value; an empty array gives
    // an empty list, an absent or null key no list at all. Answers write a list
    // or a nested record back only when they hold one.
    void listsAndNestedRecords_data()
    {
        QTest::addColumn<QString>("decoder");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");

        // An empty array writes back as an empty array and is not left out.
        QTest::newRow("saved list empty") << "ResponseProfileSaveList" << R"({"data":[]})" << R"({"data":[]})";
        // With no list, only meta is written. Its missing keys come out as null.
        QTest::newRow("saved list absent")
            << "ResponseProfileSaveList" << R"({"meta":{"code":0}})"
            << R"({"meta":{"message":null,"status":null,"code":0,"total":null,"search":null,"per_page":null,)"
               R"("current_page":null}})";
        // A null list gives no list, and nothing is written for it.
        QTest::newRow("saved list null") << "ResponseProfileSaveList" << R"({"data":null})" << "{}";
        QTest::newRow("activity empty") << "ResponseFromActivity" << R"({"msglst":[]})" << R"({"msglst":[]})";
        QTest::newRow("activity absent") << "ResponseFromActivity" << "{}" << "{}";
        // The items stay in input order, and each one writes every key, with null for the missing
        // ones.
        QTest::newRow("activity items keep order")
            << "ResponseFromActivity" << R"({"msglst":[{"msgString":"b"},{"msgString":"a"}]})"
            << R"({"msglst":[{"msgString":"b","photo_url":null,"dateDiff":null,"gif_url":null},)"
               R"({"msgString":"a","photo_url":null,"dateDiff":null,"gif_url":null}]})";
        QTest::newRow("user null") << "ResponseLogin" << R"({"user":null})" << "{}";
        QTest::newRow("profile absent") << "ResponseGetUser" << "{}" << "{}";
        // Keys the answer does not know are ignored and do not cause an error.
        QTest::newRow("flags absent, extra keys ignored") << "ResponseBloc" << R"({"other":1})" << "{}";
        QTest::newRow("removed item absent") << "ResponseSaveDelete" << "{}" << "{}";
    }

    void listsAndNestedRecords()
    {
        QFETCH(QString, decoder);
        QFETCH(QString, json);
        QFETCH(QString, expected);
        QCOMPARE(dumped(decode(decoder, json)), expected);
    }

    // The presence of a list is checked directly on the model. An empty array gives an engaged
    // optional holding an empty vector, while "{}" gives nullopt. The {} item decodes with every
    // field empty.
    void listPresenceIsKept()
    {
        const auto empty = ResponseProfileSaveList::fromJson(Json::parse(R"({"data":[]})"));
        QVERIFY(empty.data.has_value());
        QVERIFY(empty.data->empty());
        const auto absent = ResponseProfileSaveList::fromJson(Json::parse("{}"));
        QVERIFY(!absent.data.has_value());
        const auto two = ResponseProfileSaveList::fromJson(
            Json::parse(QString(R"({"data":[%1,{}]})").arg(kSavedItem).toStdString()));
        QCOMPARE(two.data->size(), size_t(2));
        QCOMPARE(two.data->at(0).commonissuesSaveId, std::optional<qint64>(17));
        QCOMPARE(two.data->at(0).title, std::optional<QString>("Breathing at night"));
        QVERIFY(!two.data->at(1).title.has_value());
    }

    // isOn is true only for an explicit true. Null, false and an absent key (expert is not in the
    // input) all count as off.
    void flagsMissingCountAsOff()
    {
        const auto block = ResponseBloc::fromJson(Json::parse(R"({"data":{"live":true,"chat":null,"notes":false}})"));
        QVERIFY(response_bloc::Data::isOn(block.data->live));
        QVERIFY(!response_bloc::Data::isOn(block.data->chat));
        QVERIFY(!response_bloc::Data::isOn(block.data->notes));
        QVERIFY(!response_bloc::Data::isOn(block.data->expert));
    }

    // Request bodies: every key in its fixed order, unset ones as null, empty
    // text as empty text.
    void requestBodies_data()
    {
        // The bodies are dumped here in the _data function, so the test itself compares two plain
        // texts.
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");

        // Only username and password are set, yet all six keys are written, and the unset ones are
        // null.
        RequestUser signIn;
        signIn.username = "demo@ulvo.test";
        signIn.password = "UlvoDemoPass2026";
        QTest::newRow("sign-in") << dumped(signIn.toJson())
                                 << R"({"username":"demo@ulvo.test","password":"UlvoDemoPass2026","email":null,)"
                                    R"("user_type_name":null,"mobileNo":null,"mobileCountryCode":null})";

        // The fields are set in the reverse of the output order, which shows that toJson writes
        // its keys in a fixed order whatever the order of assignment.
        RequestUser signUp;
        signUp.mobileCountryCode = "GB";
        signUp.mobileNo = "7400 123456";
        signUp.user_type_name = "General Wellness";
        signUp.email = "new@ulvo.test";
        signUp.password = "pw";
        signUp.username = "newbie";
        QTest::newRow("sign-up") << dumped(signUp.toJson())
                                 << R"({"username":"newbie","password":"pw","email":"new@ulvo.test",)"
                                    R"("user_type_name":"General Wellness","mobileNo":"7400 123456",)"
                                    R"("mobileCountryCode":"GB"})";

        // Empty text is different from unset: it is written as "" and not as null.
        RequestUser emptyTexts;
        emptyTexts.username = "";
        emptyTexts.password = "";
        QTest::newRow("empty texts stay texts")
            << dumped(emptyTexts.toJson())
            << R"({"username":"","password":"","email":null,"user_type_name":null,"mobileNo":null,)"
               R"("mobileCountryCode":null})";

        QTest::newRow("renewal") << dumped(RequestRefToken(101, "ref-1", "2026-02-01T10:00:00").toJson())
                                 << R"({"user_id":101,"refereshtoken":"ref-1",)"
                                    R"("refereshtokenExpiryTime":"2026-02-01T10:00:00"})";
        // A default RequestRefToken writes user_id as 0, while its text fields come out as null.
        QTest::newRow("renewal without values") << dumped(RequestRefToken().toJson())
                                                << R"({"user_id":0,"refereshtoken":null,"refereshtokenExpiryTime":null})";

        QTest::newRow("mail") << dumped(RequestSendEmail("demo@ulvo.test", "2026-03-01T09:15:42.000Z").toJson())
                              << R"({"EmailID":"demo@ulvo.test","Created_DateTime":"2026-03-01T09:15:42.000Z"})";
        QTest::newRow("mail unset") << dumped(RequestSendEmail().toJson()) << R"({"EmailID":null,"Created_DateTime":null})";

        QTest::newRow("saved removal") << dumped(RequestSaveDelete(17, 5).toJson())
                                       << R"({"commonissuesSaveId":17,"user_id":5})";
        // The saved id is written with whatever JSON kind it was given, so the text "17" stays
        // text.
        QTest::newRow("saved removal keeps any id") << dumped(RequestSaveDelete("17", 5).toJson())
                                                    << R"({"commonissuesSaveId":"17","user_id":5})";

        // The constructor takes, in this order, the country code, number, name, photo (nullopt
        // here), stage name, story, summary, symptoms, treatments and user id. The body puts
        // user_id first. With no stage id and no time given, both are written as null.
        QTest::newRow("profile save without stage id")
            << dumped(RequestWithoutImage("GB", "7400 123450", "Alex", std::nullopt, "Grade II", "Story", "Summary",
                                          "Fatigue|:Other|:(night sweats)", "Oxygen therapy", 101)
                          .toJson())
            << R"({"user_id":101,"name":"Alex","photo_url":null,"stage_name":"Grade II","summary":"Summary",)"
               R"~("types_of_symptoms":"Fatigue|:Other|:(night sweats)","types_of_treatments":"Oxygen therapy",)~"
               R"("story":"Story","mobileNo":"7400 123450","mobileCountryCode":"GB","stage_id":null,)"
               R"("updated_date":null})";
        // A stage id of 0 is written as 0, not null, and the given time goes into updated_date.
        QTest::newRow("profile save with stage id and time")
            << dumped(RequestWithoutImage("GB", "", "Alex", "a.png", "", "", "", "", "", 101, 0,
                                          "2026-03-01T09:15:42.000Z")
                          .toJson())
            << R"({"user_id":101,"name":"Alex","photo_url":"a.png","stage_name":"","summary":"",)"
               R"("types_of_symptoms":"","types_of_treatments":"","story":"","mobileNo":"","mobileCountryCode":"GB",)"
               R"("stage_id":0,"updated_date":"2026-03-01T09:15:42.000Z"})";
    }

    void requestBodies()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // The mail request's time: the local clock without its fraction of a
    // second, in UTC, with ".000Z".
    void mailRequestTime_data()
    {
        QTest::addColumn<QDateTime>("local");
        QTest::addColumn<QString>("expected");

        // 10:15:42.987 at +01:00 becomes 09:15:42 UTC. The .987 is dropped, which gives .000.
        QTest::newRow("east of UTC") << QDateTime(QDate(2026, 3, 1), QTime(10, 15, 42, 987), Qt::OffsetFromUTC, 3600)
                                     << "2026-03-01T09:15:42.000Z";
        // 21:30:00.001 at -05:00 becomes 02:30 UTC on the next day, which here is also the next
        // year.
        QTest::newRow("west of UTC, next day")
            << QDateTime(QDate(2026, 12, 31), QTime(21, 30, 0, 1), Qt::OffsetFromUTC, -5 * 3600)
            << "2027-01-01T02:30:00.000Z";
        // 20700 seconds is 5h45m, so 00:00:59.999 becomes 18:15:59 on the day before. The fraction
        // is cut off, not rounded up to the next second.
        QTest::newRow("quarter-hour zone") << QDateTime(QDate(2026, 6, 1), QTime(0, 0, 59, 999), Qt::OffsetFromUTC, 20700)
                                           << "2026-05-31T18:15:59.000Z";
    }

    void mailRequestTime()
    {
        QFETCH(QDateTime, local);
        QFETCH(QString, expected);
        QCOMPARE(RequestSendEmail::createdDateTime(local), expected);
    }

    void mailRequestStampsNow()
    {
        // The bound is taken one second early because the stamp drops its milliseconds. A stamp
        // cut down to the whole second can therefore come before a bound read with milliseconds in
        // the same second.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        const RequestSendEmail request = RequestSendEmail::now("demo");
        const QDateTime after = QDateTime::currentDateTimeUtc();
        QCOMPARE(request.EmailID, std::optional<QString>("demo"));
        QVERIFY(request.Created_DateTime.has_value());
        // Checks the exact shape of the stamp: date, time to the second, ".000" and "Z".
        QVERIFY(QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.000Z$)").match(*request.Created_DateTime).hasMatch());
        // The trailing Z makes the parsed time UTC, so it can be compared with the UTC bounds.
        const QDateTime stamped = QDateTime::fromString(*request.Created_DateTime, Qt::ISODateWithMs);
        QVERIFY(stamped >= before && stamped <= after);
    }

    // Decoding a user record stores the session, without being awaited: the
    // decoder returns at once and later reads still see the values.
    void userRecordStoresSession()
    {
        // With this delay, the credential writes are still pending when fromJson returns. The
        // reads that follow must still see the decoded values.
        m_credentials->setDelay(20ms);
        const auto response = ResponseLogin::fromJson(Json::parse(text(R"({"user":%1,"meta":%2})", kUserRecord, kMetaA).toStdString()));
        QVERIFY(response.user.has_value());
        // The user id is stored as text, and the token gets a "Bearer " prefix.
        QCOMPARE(stored(&LocalStorageService::getUserId), std::optional<QString>("101"));
        QCOMPARE(stored(&LocalStorageService::getUserTypeId), std::optional<QString>("1"));
        QCOMPARE(stored(&LocalStorageService::getToken), std::optional<QString>("Bearer tok-1"));
        QCOMPARE(stored(&LocalStorageService::getRefToken), std::optional<QString>("ref-1"));
        QCOMPARE(stored(&LocalStorageService::getExpireDate), std::optional<QString>("2026-02-01T10:00:00"));
        // The credentials reach the credential store in the order read.
        QTRY_COMPARE(m_credentials->values().value("PREF_REFTOKEN"), QString("ref-1"));
        QCOMPARE(m_credentials->values().value("token"), QString("Bearer tok-1"));
        // Only the write operations are kept. The token must be written before the refresh token.
        const QStringList writes = m_credentials->operations().filter("write:");
        QCOMPARE(writes, QStringList({"write:token", "write:PREF_REFTOKEN"}));
    }

    // Decoding stores the session even when the envelope reports code 0, so the stored values do
    // not depend on the code.
    void userRecordStoresSessionWhateverTheCode()
    {
        const auto response =
            ResponseLogin::fromJson(Json::parse(R"({"user":{"user_id":7,"token":"t7"},"meta":{"code":0}})"));
        QCOMPARE(response.meta->code, std::optional<qint64>(0));
        QCOMPARE(stored(&LocalStorageService::getUserId), std::optional<QString>("7"));
        QCOMPARE(stored(&LocalStorageService::getToken), std::optional<QString>("Bearer t7"));
    }

    // Keys that are null or absent leave the stored values as they were. The null user_type_id
    // keeps "6", the absent token keeps "Bearer old", and the expiry stays unset in the fresh
    // store. Only the refresh token present in the record replaces the old one.
    void userRecordLeavesMissingKeysAlone()
    {
        QCoro::waitFor(LocalStorageService::setToken("Bearer old"));
        QCoro::waitFor(LocalStorageService::setRefToken("ref-old"));
        QCoro::waitFor(LocalStorageService::setUserTypeId("6"));
        User::fromJson(Json::parse(R"({"user_id":9,"user_type_id":null,"refereshtoken":"ref-new"})"));
        QCOMPARE(stored(&LocalStorageService::getUserId), std::optional<QString>("9"));
        QCOMPARE(stored(&LocalStorageService::getUserTypeId), std::optional<QString>("6"));
        QCOMPARE(stored(&LocalStorageService::getToken), std::optional<QString>("Bearer old"));
        QCOMPARE(stored(&LocalStorageService::getRefToken), std::optional<QString>("ref-new"));
        QCOMPARE(stored(&LocalStorageService::getExpireDate), std::nullopt);
    }

    // A wrong kind part-way fails the decoding; the writes started for the
    // keys before it stay started, the later ones never happen.
    void userRecordFailingPartWay()
    {
        // "type" holds the wrong kind. user_id and user_type_id, read before it, are stored. token
        // and refereshtoken, read after it, are not, so the old token stays and no refresh token
        // exists.
        QCoro::waitFor(LocalStorageService::setToken("Bearer old"));
        QVERIFY_THROWS_EXCEPTION(
            JsonTypeError,
            ResponseLogin::fromJson(Json::parse(
                R"({"user":{"user_id":7,"user_type_id":6,"type":"doctor","token":"t7","refereshtoken":"r7"}})")));
        QCOMPARE(stored(&LocalStorageService::getUserId), std::optional<QString>("7"));
        QCOMPARE(stored(&LocalStorageService::getUserTypeId), std::optional<QString>("6"));
        QCOMPARE(stored(&LocalStorageService::getToken), std::optional<QString>("Bearer old"));
        QCOMPARE(stored(&LocalStorageService::getRefToken), std::nullopt);
    }

    // toJson writes every key of the record. Unset fields are null, and false is written as false,
    // not as null.
    void userRecordWritesEveryKey()
    {
        User user;
        user.user_id = 3;
        user.emailVerification = false;
        QCOMPARE(dumped(user.toJson()),
                 R"({"user_id":3,"email":null,"username":null,"password":null,"cnf_password":null,)"
                 R"("user_type_id":null,"user_type_name":null,"type":null,"name":null,"photo_url":null,)"
                 R"("created_by":null,"created_date":null,"updated_date":null,"updated_by":null,)"
                 R"("deleted_date":null,"deleted_by":null,"chat_room_id":null,"token":null,"refereshtoken":null,)"
                 R"("refereshtokenExpiryTime":null,"photo":null,"towstepverification":null,)"
                 R"("emailVerification":false})");
    }
};

// Runs with a QCoreApplication and no widgets. Its event loop is enough for QCoro::waitFor and
// QTRY_COMPARE.
QTEST_GUILESS_MAIN(ModelsTest)
#include "tst_models.moc"
