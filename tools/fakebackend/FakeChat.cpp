/*
 * Holds the helpers that the chat routes and the chat seed share: building message records, room
 * numbers, finding the doctor and messages, read permission and keyword auto-replies. A
 * conversation lives in the patient's chatHistory, newest first: post takes an id from nextId and
 * puts each new record at the front, whether the patient or the doctor wrote it. Callers hold the
 * data lock, except seed, which takes it itself. seed adds three patients, writes conversations
 * for them and for the users named "demo" and "twostep", and makes two notes for the demo user
 * from the doctor's answers.
 */
#include "FakeChat.h"

#include "FakeAccounts.h"

#include <iterator>

using FakeAccounts::containsIgnoreCase;
using FakeAccounts::issueSession;
using FakeAccounts::utcTimestamp;

namespace FakeChat {

// A code of 0 makes the envelope's status "Failed".
void refuse(httplib::Response &response, int status, const std::string &message)
{
    FakeBackend::sendJson(response, FakeBackend::envelope(0, message), status);
}

// The backend is captured by reference, so it must outlive the returned handler.
FakeBackend::Handler bind(FakeBackend &backend, RouteHandler handler)
{
    return [&backend, handler](const httplib::Request &request, httplib::Response &response) {
        handler(backend, request, response);
    };
}

// Without a stored room the number is 900 plus the id, the same value addPatient stores, so user
// 101 is in room 901 either way.
int chatRoomOf(const FakeUser &user)
{
    const auto room = user.profile.find("chat_room_id");
    return room != user.profile.end() && room->is_number_integer() ? room->get<int>() : 900 + user.userId;
}

bool isDoctor(const FakeUser &user)
{
    return user.userTypeId == 6;
}

// The first doctor in the users' order; nullptr when there is none.
const FakeUser *doctor(FakeBackend &backend)
{
    for (const auto &candidate : backend.users())
        if (isDoctor(candidate))
            return &candidate;
    return nullptr;
}

FakeJson message(int chatId, const FakeUser &author, const std::string &text, const std::string &date,
                 int chatRoomId)
{
    // A missing photo_url becomes an empty string.
    const auto photo = author.profile.find("photo_url");
    return FakeJson{{"chat_id", chatId},
                    {"user_id", author.userId},
                    {"message_details", text},
                    {"message_date", date},
                    {"username", author.username},
                    {"user_type_name", author.userTypeName},
                    {"photo_url", photo == author.profile.end() ? FakeJson("") : *photo},
                    {"chat_room_id", chatRoomId}};
}

// The record always goes into the patient's history with the patient's room, even when the doctor
// is the author. Putting it at the front keeps the history newest first.
FakeJson post(FakeBackend &backend, FakeUser &patient, const FakeUser &author, const std::string &text,
              const std::string &date)
{
    FakeJson record = message(backend.nextId(), author, text, date, chatRoomOf(patient));
    patient.chatHistory.insert(patient.chatHistory.begin(), record);
    return record;
}

// A doctor may read every conversation; anyone else may read only their own.
bool mayRead(const FakeUser &reader, const FakeUser &owner)
{
    return reader.userId == owner.userId || isDoctor(reader);
}

// Searches every user's history; returns an empty Found when no record has the id.
Found findMessage(FakeBackend &backend, long long chatId)
{
    for (auto &user : backend.users())
        for (auto &record : user.chatHistory)
            if (record["chat_id"].get<long long>() == chatId)
                return {&user, &record};
    return {};
}

// Doctors are skipped, so a room number that a doctor's own id would give never matches; the first
// patient found is returned.
FakeUser *findByChatRoom(FakeBackend &backend, long long chatRoomId)
{
    for (auto &user : backend.users())
        if (!isDoctor(user) && chatRoomOf(user) == chatRoomId)
            return &user;
    return nullptr;
}

std::optional<std::string> autoReplyFor(const std::string &text)
{
    static const struct
    {
        const char *keyword;
        const char *answer;
    } table[] = {
        {"spo2", "An SpO2 between 95 and 100 % is usual at rest. If yours stays below 92 % at rest for more than "
                 "a few minutes, follow your action plan and call the clinic."},
        {"oxygen", "An SpO2 between 95 and 100 % is usual at rest. If yours stays below 92 % at rest for more "
                   "than a few minutes, follow your action plan and call the clinic."},
        {"heart rate", "A resting heart rate between 60 and 100 beats per minute is usual for adults. Tell us if "
                       "it stays above 100 at rest or you feel dizzy or short of breath."},
        {"pulse", "A resting heart rate between 60 and 100 beats per minute is usual for adults. Tell us if it "
                  "stays above 100 at rest or you feel dizzy or short of breath."},
        {"appointment", "To book or move an appointment, call the clinic on weekdays between 9:00 and 17:00. A "
                        "doctor will also read your message here."},
        {"inhaler", "Keep your reliever inhaler with you and use it as your action plan says. If you need it more "
                    "than three times a week, let us know so that we can review your treatment."},
        {"chest pain", "Chest pain that is new, severe or does not go away needs urgent care: call the emergency "
                       "number now. Do not wait for an answer here."},
    };
    // Table order decides ties: "my spo2 and chest pain" gets the SpO2 answer, not the chest pain
    // one.
    for (const auto &entry : table)
        if (containsIgnoreCase(text, entry.keyword))
            return std::string(entry.answer);
    return std::nullopt;
}

namespace {

// The returned reference points into the users vector and stays valid only until the next
// push_back, so seed reads userId from it at once.
FakeUser &addPatient(FakeBackend &backend, const std::string &username, const std::string &name,
                     const std::string &typeName, const std::string &stage, const std::string &mobileNo)
{
    FakeUser user;
    user.userId = backend.nextId();
    user.username = username;
    user.email = username + "@ulvo.test";
    user.password = "UlvoDemoPass2026";
    user.userTypeId = 1;
    user.userTypeName = typeName;
    user.mobileNo = mobileNo;
    // The session is issued before the user is moved into the vector.
    issueSession(user);
    // The dates are relative to now, and chat_room_id uses the same 900-plus-id rule as
    // chatRoomOf.
    user.profile = FakeJson{{"name", name},
                            {"photo_url", ""},
                            {"created_date", utcTimestamp(-60LL * 86400)},
                            {"updated_date", utcTimestamp(-2LL * 86400)},
                            {"chat_room_id", 900 + user.userId},
                            {"userdetails_id", 300 + user.userId},
                            {"stage_id", 0},
                            {"stage_name", stage},
                            {"total_stars", 0},
                            {"total_hug", 0},
                            {"total_helpful", 0},
                            {"summary", ""},
                            {"types_of_symptoms", ""},
                            {"types_of_treatments", ""},
                            {"story", ""}};
    backend.users().push_back(std::move(user));
    return backend.users().back();
}

// ageSeconds is how long before now the line was written.
struct Line
{
    bool fromDoctor;
    std::string text;
    std::int64_t ageSeconds;
};

// Writes the lines, oldest first, into the patient's conversation.
void converse(FakeBackend &backend, int patientId, const std::vector<Line> &lines)
{
    const FakeUser *doc = doctor(backend);
    FakeUser *patient = backend.findUserById(patientId);
    if (!doc || !patient)
        return;
    const FakeUser doctorCopy = *doc;
    // Lines must come oldest first, because post puts each one at the front of the history.
    for (const Line &line : lines) {
        const FakeUser &author = line.fromDoctor ? doctorCopy : *patient;
        post(backend, *patient, author, line.text, utcTimestamp(-line.ageSeconds));
    }
}

// The note is tied to a message through that message's chat_id.
FakeJson note(FakeBackend &backend, const FakeUser &user, const FakeJson &fromMessage, const std::string &title,
              const std::string &content, std::int64_t ageSeconds)
{
    const std::string date = utcTimestamp(-ageSeconds);
    return FakeJson{{"note_id", backend.nextId()},
                    {"user_id", user.userId},
                    {"chat_id", fromMessage["chat_id"]},
                    {"community_con_id", 0},
                    {"note_title", title},
                    {"note_content", content},
                    {"note_date", date},
                    {"created_date", date},
                    {"created_by", user.userId},
                    {"updated_date", nullptr},
                    {"updated_by", nullptr},
                    {"deleted_date", nullptr},
                    {"deleted_by", nullptr},
                    {"token", nullptr}};
}

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kHour = 3600;

} // namespace

void seed(FakeBackend &backend)
{
    // The lock is taken here, so seed must be called without the data lock held.
    std::lock_guard lock(backend.dataMutex());
    const int maria = addPatient(backend, "maria", "Maria Gonzalez", "Respiratory", "Grade I", "7400 123460").userId;
    const int tom = addPatient(backend, "tom", "Tom Becker", "Respiratory", "Grade III", "7400 123461").userId;
    const int aisha = addPatient(backend, "aisha", "Aisha Khan", "Respiratory", "Grade II", "7400 123462").userId;

    // Both ids stay 0 when the users are not found, and converse then writes nothing for them.
    int demo = 0, sam = 0;
    for (const auto &user : backend.users()) {
        if (user.username == "demo")
            demo = user.userId;
        else if (user.username == "twostep")
            sam = user.userId;
    }

    converse(backend, demo,
             {{false, "Hello doctor, my SpO2 dropped to 92 on the stairs this morning. Should I worry?",
               3 * kDay + 600},
              {true, "Hello Alex. A short dip on exertion is common with COPD. Did it recover within a minute or "
                     "two?",
               3 * kDay},
              {false, "Yes, it was back at 96 after about a minute of rest.", 2 * kDay + 2 * kHour},
              {true, "That is reassuring. Keep pacing yourself and tell me if it stays below 92 at rest.", 2 * kDay},
              {false, "Thank you, I will keep the monitor on during my walks.", kDay}});

    converse(backend, sam,
             {{false, "Good morning. Since I started the night oxygen I wake up with a dry mouth and a sore nose. "
                      "Is that normal, and is there anything I can do about it?",
               5 * kDay + 3 * kHour},
              {true, "Good morning Sam. Dryness is common with oxygen at night. A humidifier on the concentrator "
                     "and a water-based gel for the nose usually help; do not use petroleum jelly near oxygen.",
               5 * kDay + kHour},
              {false, "Thanks, I will ask the supplier about the humidifier.", 4 * kDay},
              {false, "My readings last night: lowest 89 around 3 am, mostly 93 to 94.", 6 * kHour}});

    // A long conversation: daily check-ins over three weeks.
    std::vector<Line> mariaLines{
        {false, "Hello Dr. Shah, I was told to send you my peak flow and SpO2 readings every morning while we "
                "adjust the new preventer inhaler. Here is the first one: peak flow 340 L/min, SpO2 97 %, no "
                "night symptoms.",
         22 * kDay},
        {true, "Thank you Maria, that is a good start. Please keep the readings coming, take them before the "
               "inhaler, and note anything unusual such as night cough or a cold.",
         22 * kDay - 2 * kHour},
    };
    const char *checkIns[] = {
        "Peak flow 350, SpO2 97 %. Slept well.",
        "Peak flow 330, SpO2 96 %. A bit of wheeze after cycling to work, gone after the reliever.",
        "Peak flow 360, SpO2 98 %.",
        "Peak flow 345, SpO2 97 %. Pollen count was high today, itchy eyes but the chest felt fine.",
        "Peak flow 310, SpO2 95 %. Woke up at 4 am coughing, used the reliever twice.",
        "Peak flow 325, SpO2 96 %. Better night.",
        "Peak flow 355, SpO2 97 %.",
        "Peak flow 365, SpO2 98 %. Best reading so far!",
        "Peak flow 360, SpO2 97 %.",
    };
    // Nine check-ins at 21, 19, … 5 days ago leave age at 3 days, so the doctor's reply falls at 4
    // days ago, after the last check-in.
    std::int64_t age = 21 * kDay;
    for (const char *text : checkIns) {
        mariaLines.push_back({false, text, age});
        age -= 2 * kDay;
    }
    mariaLines.push_back({true, "Your readings are improving nicely and the night at 310 looks like a one-off after "
                                "the pollen. Carry on with the preventer twice a day, rinse your mouth after each "
                                "dose, and we will review at the end of the month. If the peak flow drops below 280 "
                                "or you need the reliever more than three times in a week, message me straight away.",
                          age + kDay});
    mariaLines.push_back({false, "Will do. Thank you for looking at them every day!", age + kDay - kHour});
    mariaLines.push_back({false, "Peak flow 370, SpO2 98 %.", kDay + 5 * kHour});
    mariaLines.push_back({false, "Peak flow 372, SpO2 98 %. Can we talk about reducing the reliever I carry?",
                          3 * kHour});
    converse(backend, maria, mariaLines);

    converse(backend, tom,
             {{false, "Hi, the monitor shows a resting pulse of 48 in the mornings. I run 30 km a week. Is that too "
                      "low?",
               9 * kDay},
              {true, "Hi Tom. For a regular runner a resting pulse in the 40s is often normal. Do you ever feel "
                     "faint, short of breath or unusually tired?",
               8 * kDay + 20 * kHour},
              {false, "No, none of that.", 8 * kDay + 18 * kHour},
              {true, "Then it is most likely your fitness. Keep an eye on it and tell me if anything changes.",
               8 * kDay + 17 * kHour}});

    converse(backend, aisha,
             {{false, "Dear doctor, I have had a cough for about three weeks now. It started with a cold that went "
                      "away, but the cough stayed. It is worse at night and when I go out into the cold air, and "
                      "sometimes I bring up a little clear mucus. My SpO2 readings are between 95 and 97 % and my "
                      "pulse is around 80 at rest. I do not have a fever. I am using my usual inhaler twice a day "
                      "as prescribed. Should I book an appointment, or is it fine to wait a bit longer and see if "
                      "it clears up on its own? Thank you for your time.",
               2 * kHour}});

    // The demo user's notes, made from the doctor's answers.
    if (FakeUser *user = backend.findUserById(demo)) {
        // With only the five seeded lines, index 3 is the doctor's first answer and index 1 the
        // doctor's second answer.
        const auto &history = user->chatHistory; // newest first
        // The size check keeps the indexing in range when no conversation was written.
        if (history.size() >= 4) {
            user->notes.push_back(note(backend, *user, history[3], "Dip on exertion",
                                       "Short dips on the stairs are common; check that it recovers within a "
                                       "minute or two.",
                                       3 * kDay - kHour));
            user->notes.push_back(note(backend, *user, history[1], "When to call",
                                       "Call if SpO2 stays below 92 at rest.", 2 * kDay - kHour));
        }
    }
}

} // namespace FakeChat
