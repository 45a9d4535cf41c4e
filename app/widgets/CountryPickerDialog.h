#pragma once

// The country picker of the phone-number field: a dialog over the window with
// a search box ("Search by country name or dial code") and the list of
// countries, each with its flag, name and dialling prefix. Typing filters the
// list; a click on a row, or Enter in the search box (for the highlighted
// row, the first match by default), chooses it and closes the dialog. A
// click outside and Escape close it without a choice.

#include "widgets/Country.h"
#include "widgets/DialogRoute.h"

class QLineEdit;
class QListWidget;
class QListWidgetItem;

class CountryPickerDialog : public DialogRoute
{
    Q_OBJECT
public:
    // `currentIsoCode` is highlighted and scrolled into view when shown.
    explicit CountryPickerDialog(const QString &currentIsoCode = {});

    // Opens a picker over the context's window.
    static CountryPickerDialog *openFor(QWidget *context, const QString &currentIsoCode);

    QLineEdit *searchField() const { return m_search; }
    QListWidget *list() const { return m_list; }
    // The ISO codes of the rows the search leaves listed, in order.
    QStringList visibleIsoCodes() const;
    // Chooses a country as a click on its row would; false when not listed.
    bool choose(const QString &isoCode);

signals:
    void countrySelected(const Country &country);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fillList(const QList<Country> &countries);
    void applyFilter(const QString &query);
    void chooseItem(QListWidgetItem *item);
    void moveCurrent(int step);
    void fitListHeight();

    QLineEdit *m_search;
    QListWidget *m_list;
    QString m_initialIso;
};
