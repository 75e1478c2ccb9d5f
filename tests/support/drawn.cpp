#include "support/drawn.h"

#include <QProcess>
#include <stdexcept>

QVector<DrawnText> named(const QVector<DrawnText>& all, const QString& name) {
    QVector<DrawnText> out;
    for (const auto& t : all)
        if (t.name == name) out << t;
    return out;
}

const DrawnText& drawnItem(const QVector<DrawnText>& drawn, const QString& nameOrText, int page) {
    for (const auto& t : drawn)
        if ((t.name == nameOrText || t.text == nameOrText) && t.page == page) return t;
    throw std::runtime_error("not drawn: " + nameOrText.toStdString());
}

QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
