#include "pages/ChatDoctorPage.h"

#include "widgets/WidgetStyle.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

ChatDoctorPage::ChatDoctorPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ChatDoctorPage"));
    setAutoFillBackground(true);

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setFixedSize(168, 128);
    logo->setAlignment(Qt::AlignCenter);
    const qreal ratio = devicePixelRatioF();
    QPixmap picture = QPixmap(QStringLiteral(":/assets/images/logo.png"))
                          .scaled(logo->size() * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    logo->setPixmap(picture);

    auto *heading = new QLabel(title(), this);
    heading->setObjectName(QStringLiteral("title"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setFont(WidgetStyle::inter(28, QFont::Bold));
    QPalette palette = heading->palette();
    palette.setColor(QPalette::WindowText, WidgetStyle::primary());
    heading->setPalette(palette);

    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(logo, 0, Qt::AlignCenter);
    layout->addSpacing(16);
    layout->addWidget(heading, 0, Qt::AlignCenter);
    layout->addStretch();
}
