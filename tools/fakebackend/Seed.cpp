/*
 * Builds the fake backend's seeded accounts. makeUser turns a SeedProfile and account flags into a
 * FakeUser with an id, the shared password, a session and a profile JSON; savedItem builds one
 * saved-item entry. FakeBackend::seed holds the data mutex while it makes four accounts, gives the
 * first one its saved items and stores it at the front of m_users. Every one of these helpers
 * takes its id from backend.nextId(), so the order of calls in seed fixes which ids the accounts
 * and the saved items get.
 */
#include "FakeAccounts.h"

// The seeded accounts. All share the password "UlvoDemoPass2026"; each has a
// session (token, refresh token, expiry in 30 days) so that a test can use it
// without signing in; a sign-in issues a new one.

namespace {
const char *const kSeedPassword = "UlvoDemoPass2026";

// Per-account text and counts copied into the profile JSON; an empty string stays an empty value
// there, and hugs and helpful become "total_hug" and "total_helpful".
struct SeedProfile
{
    std::string name;
    std::string stageName;
    std::string summary;
    std::string symptoms;
    std::string treatments;
    std::string story;
    std::string photoUrl;
    int hugs = 0;
    int helpful = 0;
};

// The user's id is drawn first, because the profile's "chat_room_id" and "userdetails_id" are
// derived from it: an id of 5 gives 905 and 305.
FakeUser makeUser(FakeBackend &backend, const std::string &username, const std::string &email, int userTypeId,
                  const std::string &userTypeName, bool verified, bool twoStep, const std::string &mobileNo,
                  const SeedProfile &seed)
{
    FakeUser user;
    user.userId = backend.nextId();
    user.username = username;
    user.email = email;
    user.password = kSeedPassword;
    user.userTypeId = userTypeId;
    user.userTypeName = userTypeName;
    user.emailVerified = verified;
    user.twoStep = twoStep;
    user.mobileNo = mobileNo;
    user.mobileCountryCode = "GB";
    FakeAccounts::issueSession(user);
    // The offsets are in seconds: 120 days is -10,368,000 for the creation time, and 3 days is
    // -259,200 for the update time.
    const std::string created = FakeAccounts::utcTimestamp(-120LL * 24 * 60 * 60);
    user.profile = FakeJson{
        {"name", seed.name},
        {"photo_url", seed.photoUrl},
        {"created_date", created},
        {"updated_date", FakeAccounts::utcTimestamp(-3LL * 24 * 60 * 60)},
        {"chat_room_id", 900 + user.userId},
        {"userdetails_id", 300 + user.userId},
        {"stage_id", 0},
        {"stage_name", seed.stageName},
        {"total_stars", 0},
        {"total_hug", seed.hugs},
        {"total_helpful", seed.helpful},
        {"summary", seed.summary},
        {"types_of_symptoms", seed.symptoms},
        {"types_of_treatments", seed.treatments},
        {"story", seed.story},
    };
    return user;
}

// Each saved item takes a fresh id; the seeded calls set either commonIssueId or postId and pass 0
// for the other.
FakeJson savedItem(FakeBackend &backend, int userId, int commonIssueId, int postId, const std::string &title,
                   const std::string &description, const std::string &photo)
{
    return FakeJson{{"commonissuesSaveId", backend.nextId()},
                    {"commonissues_id", commonIssueId},
                    {"community_con_id", postId},
                    {"user_id", userId},
                    {"title", title},
                    {"description", description},
                    {"photo", photo}};
}

} // namespace

void FakeBackend::seed()
{
    // The mutex is held for the whole seed, so no request sees a partly built user list.
    std::lock_guard lock(m_dataMutex);

    // The demo account is kept aside rather than stored now: the other three accounts take the
    // next ids before any saved item does, and the demo account is then inserted at the front,
    // leaving m_users in the order demo, unverified, twostep, doctor.
    FakeUser demo = makeUser(
        *this, "demo", "demo@ulvo.test", 1, "Respiratory", true, false, "7400 123450",
        {"Alex Morgan", "Grade II",
         "Living with COPD since 2019. Walking every morning and keeping an eye on my oxygen levels.",
         "Shortness of breath|:Productive cough|:Fatigue", "Medications|:Oxygen therapy|:1|:104|:2|:3|:303|:4",
         "Diagnosed after a long winter of chest infections. Pulmonary rehab taught me to pace myself.",
         "demo_profile.png", 12, 7});

    // The only seeded account whose email is not verified; it has no photo, no treatments and zero
    // hugs and helpful marks.
    m_users.push_back(makeUser(
        *this, "unverified", "unverified@ulvo.test", 1, "General Wellness", false, false, "7400 123457",
        {"Jamie Lee", "Grade I", "Just joined to track my heart rate during training.", "Fatigue", "",
         "", "", 0, 0}));

    // The only seeded account with two-step sign-in turned on.
    m_users.push_back(makeUser(
        *this, "twostep", "twostep@ulvo.test", 1, "Respiratory", true, true, "7400 123456",
        {"Sam Patel", "Grade III", "Oxygen at night, pulmonary rehab twice a week.",
         "Shortness of breath|:Wheezing|:Other|:(night sweats)", "Oxygen therapy",
         "Two hospital stays last year; the monitor helps me spot a bad day early.", "sam_profile.png", 4,
         9}));

    // User type 6 with an empty stage name, unlike the three other accounts, which are all type 1.
    m_users.push_back(makeUser(
        *this, "doctor", "doctor@ulvo.test", 6, "Doctor", true, false, "7400 123458",
        {"Dr. Priya Shah", "", "Respiratory consultant answering patient questions on weekdays.", "", "", "",
         "doctor_profile.png", 0, 0}));

    // Saved items and activity lines take their ids after the accounts, so
    // that the accounts' ids follow one another.
    demo.savedItems = FakeJson::array({
        savedItem(*this, demo.userId, 3, 0, "Managing breathlessness at night",
                  "Raising the head of the bed and keeping the inhaler within reach help many of us.", ""),
        savedItem(*this, demo.userId, 7, 0, "When to use your rescue inhaler",
                  "Know your action plan: which symptoms call for the reliever and when to seek help.", ""),
        savedItem(*this, demo.userId, 0, 41, "My first week with a pulse oximeter",
                  "Readings dip when I climb the stairs but recover within a minute.", "post_41.jpg"),
        savedItem(*this, demo.userId, 16, 0, "Clearing your chest",
                  "Huffing (a forced breath out with the mouth open) moves sputum up without a tiring cough.", ""),
        savedItem(*this, demo.userId, 0, 44, "Cold weather and COPD",
                  "A scarf over the mouth warms the air before it reaches the lungs; plan walks for the warmest "
                  "part of the day.",
                  "post_44.png"),
        savedItem(*this, demo.userId, 6, 0, "Eating well with a lung condition",
                  "Small meals more often are easier when you are breathless. Keep protein up to protect your "
                  "muscles.",
                  ""),
        savedItem(*this, demo.userId, 0, 47, "Pulmonary rehab: what the first session is like",
                  "Mostly walking, some arm exercises and a lot of encouragement. Bring water and your inhaler.",
                  "tom_profile.png"),
        savedItem(*this, demo.userId, 9, 0, "Travelling with oxygen",
                  "Airlines and ferries need notice for oxygen. Carry a letter from your team and spare batteries.",
                  ""),
    });
    // The community activity is made with the community (seedCommunity).
    m_users.insert(m_users.begin(), std::move(demo));
}
