#include "toolkit/messages.h"

#include <QApplication>
#include <QMessageBox>

namespace zal::toolkit {

namespace {
MessageInterceptor &interceptor()
{
    static MessageInterceptor current;
    return current;
}
} // namespace

QString applicationTitle()
{
    return QStringLiteral("ZAL");
}

void setMessageInterceptor(MessageInterceptor next)
{
    interceptor() = std::move(next);
}

void errorBox(const QString &text)
{
    if (interceptor()) {
        interceptor()({ MessageKind::Error, applicationTitle(), text });
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), applicationTitle(), text);
}

void informationBox(QWidget *parent, const QString &title, const QString &text)
{
    if (interceptor()) {
        interceptor()({ MessageKind::Information, title, text });
        return;
    }
    QMessageBox::information(parent, title, text, QMessageBox::Ok);
}

} // namespace zal::toolkit
