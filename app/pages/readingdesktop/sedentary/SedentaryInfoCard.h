#pragma once

// The card of the sedentary-time page's info dialog: what Shortest, Longest
// and Total mean, and what the World Health Organization says, in a quote
// box that ends with a link to its guidelines on physical activity and
// sedentary behaviour. Both texts can be selected and copied (a read-only
// text: copy and select all, no cut or paste). The link asks the platform's
// UrlLauncherPlugin whether it can open the guidelines' address (a setting
// of the build) and opens it in the browser when it can; otherwise nothing
// happens.

#include <QString>
#include <QWidget>

class QLabel;

class SedentaryInfoCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int cardWidth = 924;
    static constexpr int cardHeight = 620;

    explicit SedentaryInfoCard(QWidget *parent = nullptr);

    // The two texts as plain text (line breaks as "\n").
    static QString explanationText();
    static QString quoteText();
    // The link's text.
    static QString linkText();

    QLabel *explanationLabel() const { return m_explanation; }
    QLabel *quoteLabel() const { return m_quote; }

    // What a tap on the link does; returns whether the address was opened.
    static bool openGuidelines();

private:
    QLabel *m_explanation;
    QLabel *m_quote;
};
