#include "FakeBackend.h"
#include "FakeCommunity.h"

// GET /ProfilePic/<name>: a picture uploaded while the server runs, or one
// drawn for a seeded name (FakeCommunity::picture), else 404. Served without
// the token, as the program loads pictures.

void registerPictureRoutes(FakeBackend &backend)
{
    FakeBackend *b = &backend;
    backend.getMatching("/ProfilePic/([^/]+)", [b](const httplib::Request &request, httplib::Response &response) {
        const std::string name = request.matches[1];
        std::string body;
        {
            std::lock_guard lock(b->dataMutex());
            body = b->community().picture(name);
        }
        if (body.empty()) {
            response.status = 404;
            response.set_content("No picture " + name, "text/plain");
            return;
        }
        response.set_content(body, "image/png");
    });
}
