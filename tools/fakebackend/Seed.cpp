#include "FakeAccounts.h"

// The seeded accounts. All share the password "UlvoDemoPass2026"; each has a
// session (token, refresh token, expiry in 30 days) so that a test can use it
// without signing in; a sign-in issues a new one.

namespace {
const char *const kSeedPassword = "UlvoDemoPass2026";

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

FakeJson activityLine(const std::string &text, const std::string &photoUrl, const std::string &age,
                      const std::string &gifUrl = "")
{
    return FakeJson{{"msgString", text}, {"photo_url", photoUrl}, {"dateDiff", age}, {"gif_url", gifUrl}};
}
} // namespace

void FakeBackend::seed()
{
    std::lock_guard lock(m_dataMutex);

    FakeUser demo = makeUser(
        *this, "demo", "demo@ulvo.test", 1, "Respiratory", true, false, "7400 123450",
        {"Alex Morgan", "Grade II",
         "Living with COPD since 2019. Walking every morning and keeping an eye on my oxygen levels.",
         "Shortness of breath|:Productive cough|:Fatigue", "Medications|:Oxygen therapy|:1|:104|:2|:3|:303|:4",
         "Diagnosed after a long winter of chest infections. Pulmonary rehab taught me to pace myself.",
         "demo_profile.png", 12, 7});

    m_users.push_back(makeUser(
        *this, "unverified", "unverified@ulvo.test", 1, "General Wellness", false, false, "7400 123457",
        {"Jamie Lee", "Grade I", "Just joined to track my heart rate during training.", "Fatigue", "",
         "", "", 0, 0}));

    m_users.push_back(makeUser(
        *this, "twostep", "twostep@ulvo.test", 1, "Respiratory", true, true, "7400 123456",
        {"Sam Patel", "Grade III", "Oxygen at night, pulmonary rehab twice a week.",
         "Shortness of breath|:Wheezing|:Other|:(night sweats)", "Oxygen therapy",
         "Two hospital stays last year; the monitor helps me spot a bad day early.", "sam_profile.png", 4,
         9}));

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
    // "photo_url" tells the kind of the user's own activity: "comment",
    // "hug", "helpful", or anything else (a post).
    demo.activityByYou = FakeJson::array({
        activityLine("You posted \"My first week with a pulse oximeter\"", "post", "2 days ago"),
        activityLine("You commented on \"Breathing exercises that work\"", "comment", "3 days ago"),
        activityLine("You gave a hug to \"Cold weather and COPD\"", "hug", "4 days ago"),
        activityLine("You found \"Pacing the housework\" helpful", "helpful", "5 days ago"),
        activityLine("You commented on \"Sleeping propped up\"", "comment", "6 days ago"),
        activityLine("You gave a hug to \"A bad week, but getting there\"", "hug", "1 week ago"),
        activityLine("You posted \"Walking goal reached: 3,000 steps\"", "post", "1 week ago"),
        activityLine("You found \"Checking inhaler technique\" helpful", "helpful", "2 weeks ago"),
        activityLine("You commented on \"Rehab graduation day\"", "comment", "2 weeks ago"),
        activityLine("You gave a hug to \"First night on oxygen\"", "hug", "3 weeks ago"),
        activityLine("You commented on \"Which pulse oximeter?\"", "comment", "1 month ago"),
        activityLine("You posted \"Hello from Leeds\"", "post", "1 month ago"),
    });
    demo.activityInConversations = FakeJson::array({
        activityLine("UlvoCarer replied to your post \"My first week with a pulse oximeter\"", "", "2 days ago"),
        activityLine("Sam Patel found your comment helpful", "sam_profile.png", "3 days ago"),
        activityLine("Maria Rossi sent you a hug on \"Walking goal reached: 3,000 steps\"", "maria_profile.png",
                     "4 days ago"),
        activityLine("Tom Okafor commented on \"Hello from Leeds\": \u201cWelcome, neighbour!\u201d",
                     "tom_profile.png", "5 days ago"),
        activityLine("Jamie Lee found your post helpful", "jamie_profile.png", "6 days ago"),
        activityLine("Dr. Priya Shah answered your question about rescue inhalers", "doctor_profile.png",
                     "1 week ago"),
        activityLine("Sam Patel sent you a hug on \"My first week with a pulse oximeter\"", "sam_profile.png",
                     "1 week ago"),
        activityLine("Maria Rossi commented on \"Walking goal reached: 3,000 steps\"", "maria_profile.png",
                     "2 weeks ago"),
        activityLine("Tom Okafor found your comment helpful", "tom_profile.png", "3 weeks ago"),
        activityLine("UlvoCarer replied to your post \"Hello from Leeds\"", "", "1 month ago"),
    });
    m_users.insert(m_users.begin(), std::move(demo));
}
