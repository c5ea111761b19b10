#pragma once

#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTextStream>

// The [Desktop Entry] group of a desktop entry file, enough to read back the keys we
// write: no escapes, no localised keys other than as keys of their own ("Comment[en]").
class DesktopEntry
{
public:
    explicit DesktopEntry(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return;
        QTextStream in(&file);
        bool inMainGroup = false;
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            if (line.startsWith(u'[')) {
                inMainGroup = line == QLatin1String("[Desktop Entry]");
                valid_ |= inMainGroup;
                continue;
            }
            const qsizetype equals = line.indexOf(u'=');
            if (inMainGroup && equals > 0)
                values_.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
        }
    }

    bool isValid() const { return valid_; }
    QString value(const QString& key) const { return values_.value(key); }
    QStringList list(const QString& key) const { return value(key).split(u';', Qt::SkipEmptyParts); }

private:
    bool valid_ = false;
    QHash<QString, QString> values_;
};
