#include "platform/linux/EmojiTestFile.h"

#include <QFile>
#include <QStringView>

namespace {

bool isSkinTone(char32_t codePoint)
{
    return codePoint >= 0x1F3FB && codePoint <= 0x1F3FF;
}

} // namespace

QList<EmojiPickerPlugin::Category> EmojiTestFile::parse(const QString &text)
{
    static const QString groupPrefix = QStringLiteral("# group:");
    QList<EmojiPickerPlugin::Category> categories;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(groupPrefix)) {
            categories.append({line.mid(groupPrefix.size()).trimmed(), {}});
            continue;
        }
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || categories.isEmpty())
            continue;
        // "1F600 ; fully-qualified # 😀 E1.0 grinning face"
        const qsizetype semicolon = line.indexOf(QLatin1Char(';'));
        if (semicolon < 0)
            continue;
        const qsizetype hash = line.indexOf(QLatin1Char('#'), semicolon);
        const QString status = line.mid(semicolon + 1, hash < 0 ? -1 : hash - semicolon - 1).trimmed();
        if (status != QLatin1String("fully-qualified"))
            continue;
        QList<char32_t> codePoints;
        bool valid = true;
        bool toned = false;
        for (const QString &part : line.left(semicolon).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            bool ok = false;
            const uint value = part.toUInt(&ok, 16);
            if (!ok || value == 0 || value > 0x10FFFF) {
                valid = false;
                break;
            }
            toned = toned || isSkinTone(char32_t(value));
            codePoints.append(char32_t(value));
        }
        if (!valid || codePoints.isEmpty() || toned)
            continue;
        categories.last().emojis.append(QString::fromUcs4(codePoints.constData(), codePoints.size()));
    }
    categories.removeIf([](const EmojiPickerPlugin::Category &category) { return category.emojis.isEmpty(); });
    return categories;
}

QList<EmojiPickerPlugin::Category> EmojiTestFile::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(QString::fromUtf8(file.readAll()));
}
