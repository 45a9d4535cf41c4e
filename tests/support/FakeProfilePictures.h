#pragma once

// Profile pictures that a test hands out: every name asked for is recorded;
// a held source answers only when the test releases it.

#include "networking/ProfilePictures.h"

#include <QFuture>
#include <QHash>
#include <QPromise>
#include <QStringList>

#include <memory>

class FakeProfilePictures : public ProfilePictures
{
public:
    void setPicture(const QString &name, const QImage &image) { m_pictures.insert(name, image); }
    // Answers wait until release().
    void hold();
    void release();

    const QStringList &requests() const { return m_requests; }
    // Fetches waiting for release().
    int waiting() const { return m_waiting; }

    QCoro::Task<QImage> fetch(QString name) override;

private:
    QHash<QString, QImage> m_pictures;
    QStringList m_requests;
    std::shared_ptr<QPromise<void>> m_gate;
    int m_waiting = 0;
};
