#pragma once

// The community activity of the profile page, kept with each user
// (FakeUser::activityByYou and activityInConversations, newest first) and
// made from what happened: a post, a comment, a hug or a helpful mark is
// written once as the actor's own line ("You posted ...") and, on another's
// post, as a line of the author's conversations ("Tom Becker commented on
// ..."). Lines carry their date; the age ("2 days ago") is written when they
// are served. Call with the back end's data lock held.

#include "FakeBackend.h"

#include <string>

struct FakePost;

namespace FakeActivity {

enum class Kind { Post, Comment, Hug, Helpful };

void record(FakeBackend &backend, int actorId, const FakePost &post, Kind kind, const std::string &date,
            const std::string &commentText = {}, const std::string &gifUrl = {});

// The lines as the API sends them ("msgString", "photo_url", "dateDiff",
// "gif_url"): a dated line's age is written now, a GIF's address on the
// bound port (FakeBackend::mediaUrl). Lines without a date (set by a test)
// keep their age.
FakeJson served(const FakeBackend &backend, const FakeJson &lines);

// "just now", "5 minutes ago", "3 hours ago", "2 days ago", "1 week ago":
// the age of a UTC "yyyy-MM-ddTHH:mm:ss" time.
std::string timeAgo(const std::string &date);

} // namespace FakeActivity
