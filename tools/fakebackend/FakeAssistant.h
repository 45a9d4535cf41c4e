#pragma once

// A local stand-in for the back end's assistant service: plain-text answers to
// POSTed JSON objects of texts, on a loopback port of its own. Each answer
// names what it received (the reading kind, the period, the figures and the
// profile texts), so a round trip shows on the screen. Like every fake
// service (FakeHttpServer) it records each request and can be told to answer
// a path with a given status, body and delay.
//
// Paths: "/whatabout", "/whataboutweek", "/whataboutmonth", "/whataboutyear"
// and the same four followed by "more" (the advisory texts of the statistics
// pages), "/createchat" (a question) and "/createchatcomment" (a reply to a
// community post); both of the last take {"inputData": text}.

#include "FakeHttpServer.h"

#include <string>

class FakeAssistant : private FakeHttpServer
{
public:
    FakeAssistant();
    ~FakeAssistant() override;

    using FakeHttpServer::start;
    using FakeHttpServer::startError;
    using FakeHttpServer::stop;
    using FakeHttpServer::port;
    using FakeHttpServer::setLogging;
    using FakeHttpServer::requests;
    using FakeHttpServer::requestsTo;
    using FakeHttpServer::clearRequests;
    using FakeHttpServer::clearOverrides;
    using FakeHttpServer::releaseHeld;

    // Only POST paths exist, so the overrides need no method.
    // Answers POST `path` ("/whatabout"; "*" for every path) with `answer`
    // instead of the usual text, until cleared. A path's own override wins
    // over "*".
    void setOverride(const std::string &path, FakeOverride answer);
    // Answers the next POST to `path` with `answer`, once (queued in turn).
    void queueOverride(const std::string &path, FakeOverride answer);

    // The text the service answers for `path` and a request body (the figures
    // it names come from the body); empty for an unknown path.
    static std::string answerFor(const std::string &path, const FakeJson &body);

private:
    void handle(const httplib::Request &request, httplib::Response &response);
    std::string logLine(const httplib::Request &request) const override;
};
