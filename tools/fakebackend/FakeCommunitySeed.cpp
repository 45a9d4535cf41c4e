/*
 * Fills the community with fixed demo data in one pass under the back end's data lock. It adds
 * member and assistant accounts, five topics, the kPosts posts and the kComments comments. It then
 * derives hug and helpful marks, recomputes every profile's hug and helpful totals from them, and
 * builds the demo user's bell and the common issues. Dates are offsets from seeding time based on
 * a post's place in kPosts, and FakeActivity is told of each post, comment and post mark. Authors
 * resolve through a username map, so "demo", "twostep" and "doctor" must already exist, and table
 * post numbers match ids only when post ids start at 1.
 */
#include "FakeAccounts.h"
#include "FakeActivity.h"
#include "FakeCommunity.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

// The seeded community: five topics, the accounts of a few more members and
// of the assistant, 47 posts (enough for three feed pages; "COPD" alone
// fills more than one topic page), comments with some of the assistant's
// replies, hug and helpful marks, the demo user's notifications and the
// common issues.

using FakeAccounts::issueSession;
using FakeAccounts::newToken;
using FakeAccounts::utcTimestamp;

namespace {

struct Member
{
    // How the tables below name this member; ids maps it to the new account's id alongside the
    // existing accounts' usernames.
    const char *key;
    const char *username;
    const char *name;
    const char *stage;
    const char *summary;
    const char *photo;
};

const Member kMembers[] = {
    {"maria", "maria", "Maria Gonzalez", "Grade I",
     "Asthma since childhood, now training for a 10k with my inhaler in my pocket.", "maria_profile.png"},
    {"tom", "tom", "Tom Becker", "Grade III",
     "Retired carpenter with COPD. Oxygen on long walks, woodwork in the shed on good days.", "tom_profile.png"},
    {"lena", "lena", "Lena Fischer", "Grade II",
     "Heart rhythm trouble and mild COPD; I like comparing notes on what helps.", ""},
};

struct SeedPost
{
    const char *author; // a member key, "demo", "twostep", "doctor" or "assistant"
    // A topic id, 1 to 5 in the order seedCommunity creates the topics.
    int topic;
    const char *title;
    const char *content;
    // When set, the post gets a "post_<id>" picture name, which FakeCommunity::picture draws on
    // demand.
    bool picture;
};

// Oldest first; the post's number is its position (1 to 47).
const SeedPost kPosts[] = {
    {"tom", 1, "Cold weather and COPD", "Every winter the first frosty morning catches me out. A scarf over the mouth helps warm the air before it hits the lungs.", true},
    {"maria", 2, "Breathing exercises that work", "Pursed-lip breathing: in through the nose for two, out through pursed lips for four. It calms me down within a minute.", false},
    {"lena", 4, "Racing heart at night", "Some nights my pulse jumps to 110 while I am lying still. Does anyone else see that on their monitor?", false},
    {"doctor", 1, "Your action plan matters", "If you have COPD, keep a written action plan: which signs mean more reliever, which mean calling us. Bring it to every review.", false},
    {"twostep", 3, "Sleeping propped up", "Two pillows and a wedge under the mattress made my nights so much better. Fewer coughing fits at 3 am.", true},
    {"tom", 1, "Oxygen on the allotment", "Took the portable concentrator to the allotment for the first time. Four rows of potatoes planted!", true},
    {"maria", 5, "Small wins", "Climbed the stairs to my office without stopping today. Small, but it felt huge.", false},
    {"lena", 2, "Box breathing before bed", "Four in, hold four, four out, hold four. It slows my heart rate by a few beats when I check the monitor.", false},
    {"demo", 1, "Pacing myself on walks", "I used to walk until I was out of breath. Now I stop every ten minutes for a short rest and I go much further.", false},
    {"tom", 4, "Heart rate after the stairs", "My pulse goes up to 120 after the stairs and takes about three minutes to settle. Is that normal with COPD?", false},
    {"twostep", 1, "Hospital bag ready", "After two stays last year I keep a bag packed: inhalers, charger, medication list and a good book.", false},
    {"maria", 3, "Snoring and oxygen dips", "My partner says I snore and my SpO2 dips to 91 at night. Booked a sleep study.", false},
    {"lena", 5, "Cooking in batches", "Cooking three meals at once on a good day means I eat properly on the bad ones.", true},
    {"doctor", 2, "Why the breathing exercises help", "Slow breathing out keeps the small airways open for longer, so more stale air leaves the lungs. Practise when you are well.", false},
    {"tom", 1, "Chest infection season", "Third chest infection this year. Rescue pack started early, as the nurse told me. Already feeling better.", false},
    {"demo", 2, "Singing for lung health", "Joined a singing group for people with lung conditions. Great fun and my breath control is better.", true},
    {"maria", 4, "Resting pulse going down", "Three months of gentle cycling and my resting pulse went from 82 to 71.", false},
    {"twostep", 3, "Night sweats", "Anyone else wake up drenched? My nurse thinks it might be the new medication.", false},
    {"lena", 1, "Humidity and breathlessness", "Muggy days are worse for me than cold ones. Fan on, windows open, and I take things slowly.", false},
    {"tom", 5, "Back in the workshop", "Made a bird box today. Dust mask on and the door open, and no coughing fit.", true},
    {"demo", 1, "Inhaler technique check", "The practice nurse watched me use my inhaler and I had been doing it too fast for years. Slow and steady!", false},
    {"maria", 2, "Breathing with a straw", "Tried breathing out through a straw as a game with my kids. They think it is hilarious, and it works.", false},
    {"doctor", 4, "When to worry about your pulse", "A resting pulse above 100 that does not settle, or one with chest pain or fainting, needs a call to us the same day.", false},
    {"twostep", 1, "Pulmonary rehab week six", "Week six of rehab: I can do the whole circuit without stopping now. Never thought I would.", true},
    {"lena", 3, "Magnesium and sleep", "Has anyone tried changing the time they take their tablets to sleep better? Evening doses keep me awake.", false},
    {"tom", 1, "Flu jab done", "Flu and COVID jabs both done in one visit. Sore arm, but worth it.", false},
    {"maria", 5, "Walking group", "Our local walking group does a slow route on Tuesdays for people with lung and heart conditions. Highly recommend.", true},
    {"demo", 4, "Monitor and coffee", "Noticed my heart rate climbs after my second coffee. Switched to decaf in the afternoon.", false},
    {"lena", 2, "Diaphragm breathing lying down", "Hand on the belly, book on the chest: only the hand should move. Took me a week to get it.", false},
    {"twostep", 1, "New oxygen settings", "The oxygen team changed my flow rate. The monitor shows 94 at rest now instead of 91.", false},
    {"tom", 3, "Afternoon naps", "A twenty-minute nap after lunch keeps me going until the evening. Any longer and I feel worse.", false},
    {"maria", 1, "Explaining COPD to my kids", "We drew the lungs as two trees with little balloons on the branches. They understood straight away.", true},
    {"doctor", 5, "Winter preparation", "Before winter: check your rescue pack, your vaccinations and your heating. Call us early when a cold starts.", false},
    {"lena", 4, "Palpitations and tea", "Green tea seems to set off my palpitations. Anyone else?", false},
    {"demo", 3, "Sleep and SpO2", "My night readings are more even since I sleep on my side. Average 94 instead of 92.", false},
    {"twostep", 2, "Breathing through panic", "When breathlessness turns into panic I count my breaths out loud. Hearing my own voice helps.", false},
    {"tom", 1, "Grandson's wedding", "Danced two songs at my grandson's wedding. Had to sit down after, but I danced!", true},
    {"maria", 2, "Harmonica practice", "Playing the harmonica is a sneaky breathing workout. My neighbours are less keen.", false},
    {"lena", 5, "Finding the right shoes", "Good walking shoes made my daily walk much more comfortable. Worth the money.", false},
    {"twostep", 1, "Talking to my employer", "Asked for a desk near the window and a later start on bad days. My manager was very understanding.", false},
    {"demo", 5, "My first week with a pulse oximeter", "Readings dip when I climb the stairs but recover within a minute. Seeing the numbers makes me less anxious.", true},
    {"maria", 4, "Heart rate zones", "My physio gave me a heart rate range to stay in while exercising. The monitor makes that easy.", false},
    {"tom", 2, "Breathing and woodwork", "Breathing out while I saw, in while I pull back. Rhythm helps me last longer in the shed.", false},
    {"lena", 1, "Clean air at home", "Got rid of the scented candles and sprays. Fewer coughing fits in the evening.", false},
    {"twostep", 3, "Better nights", "Three good nights in a row. Wedge pillow, fan on low and no screen after ten.", true},
    {"demo", 1, "Spring is here", "First warm day of the year: a long walk by the river and my best SpO2 of the month.", true},
    {"maria", 5, "Thank you all", "This community got me through a rough winter. Thank you for every hug and every tip.", false},
};

struct SeedComment
{
    // The post's position in kPosts (1 to 47), used directly as the post id.
    int post;
    const char *author;
    const char *content;
    const char *gif; // empty for text
};

// Oldest first; the assistant's replies stand where the client would have
// posted them.
const SeedComment kComments[] = {
    {1, "maria", "The scarf trick works for me too. I also wait in the doorway a moment before going out.", ""},
    {1, "assistant", "Thank you for sharing this. Cold air can narrow the airways; warming it with a scarf and keeping your reliever close are good habits.", ""},
    {1, "demo", "Same here, the first frost is always the worst.", ""},
    {2, "lena", "I do this before bed, it really helps.", ""},
    {2, "tom", "", "/giphy-media/media.gif?kind=gif&n=2&w=200&h=200"},
    {3, "doctor", "Lena, please log those episodes with the time and what you were doing, and bring them to your next appointment.", ""},
    {3, "assistant", "A raised pulse at rest can have many causes. Noting when it happens helps your healthcare team; seek help if it comes with chest pain or faintness.", ""},
    {5, "tom", "Wedge pillows changed my life too.", ""},
    {9, "maria", "Ten minutes and a rest is a great rule, I will try it.", ""},
    {9, "twostep", "Pacing is everything. It took me a year to accept it.", ""},
    {9, "assistant", "Pacing walks with planned rests is a well-known way to go further with less breathlessness. Well done for finding what works.", ""},
    {10, "doctor", "Three minutes to settle after stairs is within what we often see. Mention it at your review so we can compare over time.", ""},
    {16, "lena", "Which group is it? I would love to join one.", ""},
    {16, "demo", "It is run by the local hospice on Thursday afternoons.", ""},
    {16, "maria", "", "/giphy-media/media.gif?kind=gif&n=3&w=200&h=200"},
    {21, "tom", "I had the same surprise! Spacers help me a lot.", ""},
    {24, "demo", "Well done Sam! Week six was when it clicked for me too.", ""},
    {24, "maria", "That is brilliant progress.", ""},
    {28, "lena", "Coffee does the same to me.", ""},
    {35, "twostep", "Side sleeping helped me too.", ""},
    {41, "tom", "Mine does the same on the stairs. A minute of rest and it is back up.", ""},
    {41, "assistant", "Thank you for sharing this. Short dips on exertion that recover quickly are common; tell your healthcare team if readings stay low at rest.", ""},
    {41, "maria", "", "/giphy-media/media.gif?kind=gif&n=4&w=200&h=200"},
    {41, "lena", "Seeing the numbers calms me down too.", ""},
    {41, "twostep", "Great that it makes you less anxious!", ""},
    {46, "maria", "Lovely, enjoy the sunshine!", ""},
    {46, "tom", "Best time of the year.", ""},
};

// Builds the uid from the post id alone, so each post gets the same uid on every run and the 47
// posts get distinct ones. For post 1: 0x6d3a0000 + 0x1111 = 6d3a1111, 0x1000 + 7 = 1007, the
// fixed 11ee, 8 then 13 as 00d, and 0242ac120000 + 1. The result is
// "6d3a1111-1007-11ee-800d-0242ac120001", 36 characters plus the terminator.
std::string seededUid(int postId)
{
    // Time-based UUIDs, as the client makes them (version 1, RFC 4122 variant).
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-11ee-8%03x-%012lx", 0x6d3a0000u + unsigned(postId) * 0x1111u,
                  0x1000u + unsigned(postId) * 7u, unsigned(postId) * 13u % 0x1000u, 0x0242ac120000ul + static_cast<unsigned long>(postId));
    return text;
}

// Takes the next id from the back end and derives the chat room (900 + id), user-details id (300 +
// id) and a two-digit phone suffix (60 + id % 40) from it. An id of 7 gives chat room 907 and
// phone "7400 123467".
FakeUser member(FakeBackend &backend, const Member &seed)
{
    FakeUser user;
    user.userId = backend.nextId();
    user.username = seed.username;
    user.email = std::string(seed.username) + "@ulvo.test";
    user.password = "UlvoDemoPass2026";
    user.userTypeName = "Respiratory";
    user.mobileNo = "7400 1234" + std::to_string(60 + user.userId % 40);
    issueSession(user);
    user.profile = FakeJson{{"name", seed.name},
                            {"photo_url", seed.photo},
                            {"created_date", utcTimestamp(-200LL * 86400)},
                            {"updated_date", utcTimestamp(-10LL * 86400)},
                            {"chat_room_id", 900 + user.userId},
                            {"userdetails_id", 300 + user.userId},
                            {"stage_id", 0},
                            {"stage_name", seed.stage},
                            {"total_stars", 0},
                            {"total_hug", 0},
                            {"total_helpful", 0},
                            {"summary", seed.summary},
                            {"types_of_symptoms", "Shortness of breath"},
                            {"types_of_treatments", "Medications"},
                            {"story", ""}};
    return user;
}

// The assistant gets the fixed assistantAccountId instead of an id from nextId(). Its profile has
// no chat_room_id or userdetails_id, but it carries total_hug and total_helpful, so the totals
// rewrite covers it.
FakeUser assistantAccount()
{
    FakeUser user;
    user.userId = FakeCommunity::assistantAccountId;
    user.username = FakeCommunity::assistantName;
    user.email = "assistant@ulvo.test";
    user.password = newToken(); // nobody signs in as the assistant
    user.userTypeName = "Assistant";
    user.profile = FakeJson{{"name", FakeCommunity::assistantName},
                            {"photo_url", ""},
                            {"created_date", utcTimestamp(-400LL * 86400)},
                            {"updated_date", utcTimestamp(-400LL * 86400)},
                            {"stage_id", 0},
                            {"stage_name", ""},
                            {"total_stars", 0},
                            {"total_hug", 0},
                            {"total_helpful", 0},
                            {"summary", "The community's assistant: it answers new posts and comments."},
                            {"types_of_symptoms", ""},
                            {"types_of_treatments", ""},
                            {"story", ""}};
    return user;
}

struct SeedIssue
{
    const char *title;
    const char *description;
    // Becomes the issue's starting viewCount.
    int views;
};

const SeedIssue kIssues[] = {
    {"Using a spacer with your inhaler", "A spacer slows the medicine down so more of it reaches the lungs instead of the throat. Breathe in slowly after each puff.", 41},
    {"What a pulse oximeter tells you", "The monitor shows your blood oxygen (SpO2) and pulse. Look at the trend over days rather than one number.", 88},
    {"Managing breathlessness at night", "Raising the head of the bed and keeping the inhaler within reach help many of us.", 120},
    {"Recognising a flare-up early", "More breathlessness, more or darker sputum and a new cough are the usual early signs. Follow your action plan.", 97},
    {"Pacing your daily activities", "Break big jobs into small ones, rest before you are exhausted and plan the hardest task for your best time of day.", 54},
    {"Eating well with a lung condition", "Small meals more often are easier when you are breathless. Keep protein up to protect your muscles.", 33},
    {"When to use your rescue inhaler", "Know your action plan: which symptoms call for the reliever and when to seek help.", 140},
    {"Exercise and a racing heart", "Your pulse rises with exercise and should settle within a few minutes of rest. Ask your team for your safe range.", 62},
    {"Travelling with oxygen", "Airlines and ferries need notice for oxygen. Carry a letter from your team and spare batteries.", 18},
    {"Cold weather tips", "Warm the air with a scarf, keep one room at 18 degrees or more and have your vaccinations before winter.", 75},
    {"Anxiety and breathlessness", "Breathlessness can cause panic and panic makes breathlessness worse. Slow breathing out breaks the circle.", 66},
    {"Sleeping better with COPD", "A regular bedtime, a slightly raised head and no heavy meals late in the evening help most people.", 49},
    {"Understanding your heart rate trend", "A single high reading matters less than a resting pulse that stays higher than usual for days.", 27},
    {"Keeping active indoors", "Marching on the spot, sit-to-stand from a chair and arm raises keep you moving on bad-weather days.", 39},
    {"Medication reviews", "Bring every medicine you take, including sprays and supplements, to your yearly review.", 21},
    {"Clearing your chest", "Huffing (a forced breath out with the mouth open) moves sputum up without a tiring cough.", 58},
    {"Vaccinations that protect your lungs", "Flu every autumn, COVID boosters when offered and the pneumococcal jab once: ask at your surgery.", 44},
    {"Talking about your condition at work", "You can ask for reasonable adjustments such as a later start, a desk by the window or working from home.", 12},
    {"Stopping smoking, even now", "Stopping slows the loss of lung function at any age. Ask for support: it doubles your chances.", 85},
    {"Signs that need urgent help", "Severe breathlessness at rest, blue lips, chest pain or confusion: call emergency services.", 132},
    {"Pulmonary rehabilitation explained", "A six to eight week course of exercise and education. Most people can do more and feel less breathless afterwards.", 70},
    {"Oxygen at home safely", "Keep the concentrator away from heaters and flames and never smoke near it.", 25},
    {"Measuring SpO2 correctly", "Sit still for a minute, warm your hands and keep the finger still. Nail polish can change the reading.", 91},
    {"Staying connected", "Loneliness makes everything harder. Groups, calls and this community all help.", 36},
};

} // namespace

void seedCommunity(FakeBackend &backend)
{
    // The whole seed runs under one hold of the data lock, which is taken here rather than by the
    // caller.
    std::lock_guard lock(backend.dataMutex());
    FakeCommunity &community = backend.community();

    // Earlier accounts are found by username; ids.at() below throws std::out_of_range for any
    // table author missing from this map.
    std::map<std::string, int> ids;
    for (const auto &user : backend.users())
        ids[user.username] = user.userId;
    for (const Member &seed : kMembers) {
        // push_back can reallocate users, so only the id is kept, read from back() at once.
        backend.users().push_back(member(backend, seed));
        ids[seed.key] = backend.users().back().userId;
    }
    backend.users().push_back(assistantAccount());
    ids["assistant"] = FakeCommunity::assistantAccountId;

    // Ids follow creation order, size() + 1. On an empty list they are 1 COPD, 2 Breathing
    // exercises, 3 Sleep, 4 Heart health and 5 Living well, the numbers SeedPost::topic uses.
    for (const char *name : {"COPD", "Breathing exercises", "Sleep", "Heart health", "Living well"})
        community.topics.push_back({int(community.topics.size()) + 1, name});

    const int postCount = int(std::size(kPosts));
    // Roughly two posts a day, the newest this morning.
    auto postAge = [postCount](int postId) { return std::int64_t(postCount + 1 - postId) * 11 * 3600 + 1800; };
    for (int i = 0; i < postCount; ++i) {
        const SeedPost &seed = kPosts[i];
        FakePost post;
        // Comments, marks and extra hugs refer to posts by kPosts number, which matches these ids
        // only while nextPostId starts at 1.
        post.id = community.nextPostId++;
        post.uid = seededUid(post.id);
        post.userId = ids.at(seed.author);
        post.tagId = seed.topic;
        post.title = seed.title;
        post.content = seed.content;
        // Post 41 keeps the name the demo user's saved item shows.
        post.picture = seed.picture ? "post_" + std::to_string(post.id) + (post.id == 41 ? ".jpg" : ".png") : "";
        post.date = utcTimestamp(-postAge(post.id));
        post.updatedDate = post.date;
        community.posts.push_back(post);
    }

    // Counts per post, so the nth comment lands n × 20 minutes after its post. Post 41 is 279000 s
    // old, so its five comments are 277800 down to 273000 s old.
    std::map<int, int> commentsSoFar;
    for (const SeedComment &seed : kComments) {
        FakeComment comment;
        comment.id = community.nextCommentId++;
        comment.postId = seed.post;
        comment.userId = ids.at(seed.author);
        comment.content = seed.content;
        comment.gifUrl = seed.gif;
        // Twenty minutes apart after the post.
        comment.date = utcTimestamp(-postAge(seed.post) + 1200 * ++commentsSoFar[seed.post]);
        community.comments.push_back(comment);
    }

    // One story: each post, comment and mark is written into the activity of
    // who did it and of the post's author (FakeActivity), dated as it
    // happened.
    for (const FakePost &post : community.posts)
        FakeActivity::record(backend, post.userId, post, FakeActivity::Kind::Post, post.date);
    for (const FakeComment &comment : community.comments)
        FakeActivity::record(backend, comment.userId, *community.findPost(comment.postId),
                             FakeActivity::Kind::Comment, comment.date, comment.content, comment.gifUrl);

    // Marks: every third post hugged and helpful from a few members, each
    // some time after the post (the later member, the later mark); the demo
    // user has hugged post 1 and marked post 2 helpful.
    struct Mark
    {
        int postId;
        int userId;
        bool hug;
        std::string date;
    };
    std::vector<Mark> marks;
    const char *markers[] = {"maria", "tom", "lena", "twostep"};
    for (const FakePost &post : community.posts) {
        // Every marker except the post's author takes part. Member m hugs when (id + m) % 3 == 0
        // and marks helpful when (id + m) % 4 == 0, (m + 1) × 45 min after the post. Post 1,
        // Tom's, gets Lena's hug (m = 2) at 2 h 15 min and twostep's helpful mark (m = 3) at 3 h.
        // Post 46 gets both from Lena, since 48 divides by 3 and 4.
        for (int m = 0; m < 4; ++m) {
            const int user = ids.at(markers[m]);
            if (user == post.userId)
                continue;
            const std::string date = utcTimestamp(-postAge(post.id) + (m + 1) * 2700);
            if ((post.id + m) % 3 == 0)
                marks.push_back({post.id, user, true, date});
            if ((post.id + m) % 4 == 0)
                marks.push_back({post.id, user, false, date});
        }
    }
    // Three more hugs for the demo user's earlier posts.
    for (const auto &[postId, who] : {std::pair{9, "lena"}, std::pair{16, "tom"}, std::pair{21, "lena"}})
        marks.push_back({postId, ids.at(who), true, utcTimestamp(-postAge(postId) + 6 * 3600)});
    // The demo user's marks land on Tom's post 1 and Maria's post 2, so they raise those authors'
    // totals but never reach the demo user's bell.
    marks.push_back({1, ids.at("demo"), true, utcTimestamp(-postAge(1) + 3 * 3600)});
    marks.push_back({2, ids.at("demo"), false, utcTimestamp(-postAge(2) + 3 * 3600)});
    for (const Mark &mark : marks) {
        (mark.hug ? community.postHugs : community.postHelpful).insert({mark.postId, mark.userId});
        FakeActivity::record(backend, mark.userId, *community.findPost(mark.postId),
                             mark.hug ? FakeActivity::Kind::Hug : FakeActivity::Kind::Helpful, mark.date);
    }
    // What the profiles say each author received is what the posts got.
    for (FakeUser &user : backend.users()) {
        if (user.profile.contains("total_hug"))
            user.profile["total_hug"] = 0;
        if (user.profile.contains("total_helpful"))
            user.profile["total_helpful"] = 0;
    }
    for (const Mark &mark : marks) {
        // A null author, or a profile without the key, makes the mark count toward nothing.
        FakeUser *author = backend.findUserById(community.findPost(mark.postId)->userId);
        const char *total = mark.hug ? "total_hug" : "total_helpful";
        if (author && author->profile.contains(total))
            author->profile[total] = author->profile[total].get<int>() + 1;
    }
    // Tom hugs every even-numbered comment and Maria marks every comment id divisible by 3
    // helpful, neither on their own comments. These comment marks reach no activity, totals or
    // bell.
    for (const FakeComment &comment : community.comments) {
        if (comment.id % 2 == 0 && comment.userId != ids.at("tom"))
            community.commentHugs.insert({comment.id, ids.at("tom")});
        if (comment.id % 3 == 0 && comment.userId != ids.at("maria"))
            community.commentHelpful.insert({comment.id, ids.at("maria")});
    }

    // The demo user's bell: the five latest comments and marks of others on
    // the demo user's posts, the three latest not seen yet.
    const int demo = ids.at("demo");
    // Candidates are comments by others on demo posts, leaving out the assistant's replies, and
    // marks by others on demo posts.
    std::vector<FakeNotification> bell;
    for (const FakeComment &comment : community.comments) {
        const FakePost *post = community.findPost(comment.postId);
        if (post->userId != demo || comment.userId == demo || comment.userId == FakeCommunity::assistantAccountId)
            continue;
        FakeNotification line;
        line.userId = demo;
        line.fromUserId = comment.userId;
        line.postId = post->id;
        line.commented = true;
        line.commentText = comment.content;
        line.gifUrl = comment.gifUrl;
        line.date = comment.date;
        bell.push_back(line);
    }
    for (const Mark &mark : marks) {
        if (community.findPost(mark.postId)->userId != demo || mark.userId == demo)
            continue;
        FakeNotification line;
        line.userId = demo;
        line.fromUserId = mark.userId;
        line.postId = mark.postId;
        line.hug = mark.hug;
        line.helpful = !mark.hug;
        line.date = mark.date;
        bell.push_back(line);
    }
    // Oldest first, as the bell keeps them (it lists the newest first).
    std::stable_sort(bell.begin(), bell.end(),
                     [](const FakeNotification &a, const FakeNotification &b) { return a.date < b.date; });
    // Only the newest five survive; here that is twostep's helpful mark on post 41, then Maria's
    // and Tom's comments and Lena's hug and helpful mark on post 46.
    if (bell.size() > 5)
        bell.erase(bell.begin(), bell.end() - 5);
    for (std::size_t i = 0; i < bell.size(); ++i) {
        bell[i].id = community.nextNotificationId++;
        // Ids rise from oldest to newest, and a line counts as seen only with three newer lines
        // after it. Of five, the two oldest are seen, leaving Tom's comment and Lena's two marks
        // unseen; with three or fewer lines, none is seen.
        bell[i].seen = i + 3 < bell.size();
        community.notifications.push_back(bell[i]);
    }

    const int issueAuthors[] = {ids.at("doctor"), FakeCommunity::assistantAccountId};
    const int issueCount = int(std::size(kIssues));
    for (int i = 0; i < issueCount; ++i) {
        FakeCommonIssue issue;
        issue.id = community.nextCommonIssueId++;
        issue.title = kIssues[i].title;
        issue.description = kIssues[i].description;
        // Issue i of the 24 is (24 - i) × 3 days old, so the first is 72 days old and the last 3
        // days old.
        issue.createdDate = utcTimestamp(-std::int64_t(issueCount - i) * 3 * 86400);
        // Authors alternate by index: even issues are the doctor's and odd ones the assistant's.
        issue.createdBy = issueAuthors[i % 2];
        issue.viewCount = kIssues[i].views;
        community.commonIssues.push_back(issue);
    }
}
