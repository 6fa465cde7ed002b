// Buttons of the windows' own rows, apart from their OK and Cancel.
#pragma once

#include <QObject>
#include <QPushButton>
#include <functional>

// A button that Enter does not press (it belongs to the window's default button), running Click.
inline QPushButton* PlainButton(const QString& Text, QWidget* Parent, const std::function<void()>& Click) {
    auto* button = new QPushButton(Text, Parent);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, Parent, Click);
    return button;
}
