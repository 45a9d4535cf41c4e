#pragma once

// Checks of a shown paragraph label (a disclaimer): it shows its whole text,
// and with nothing changed that its size hints depend on, a style change (as
// polishing sends) neither changes them nor lays its text out again at other
// widths.

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTextDocument>
#include <QtTest>

inline void checkParagraphKeepsItsHints(QLabel *paragraph)
{
    QTRY_VERIFY(paragraph->isVisible() && paragraph->width() > 0);
    QCOMPARE(paragraph->height(), paragraph->heightForWidth(paragraph->width()));
    const QSize hint = paragraph->sizeHint();
    const QSize minimum = paragraph->minimumSizeHint();
    QVERIFY(minimum.width() <= paragraph->width() && minimum.height() <= paragraph->height());
    auto *document = paragraph->findChild<QTextDocument *>();
    QVERIFY(document);
    QSignalSpy layouts(document->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged);
    QEvent styleChange(QEvent::StyleChange);
    QCoreApplication::sendEvent(paragraph, &styleChange);
    QCOMPARE(paragraph->sizeHint(), hint);
    QCOMPARE(paragraph->minimumSizeHint(), minimum);
    QCOMPARE(paragraph->heightForWidth(paragraph->width()), paragraph->height());
    QCOMPARE(layouts.count(), 0);
}
