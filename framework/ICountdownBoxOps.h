#pragma once
// The modeless countdown boxes the notifications show. A box appears only while
// the thread has a main window, and closes it when it goes away.

#include <string>

struct ModelessBoxRequest {
    std::string text;
    std::string okText = "确定";
    std::string cancelText = "取消";
    int seconds = 30;
    int type = 65;                // a MessageBox type (see TimedBoxLookOf)
    int extraHeight = 0;          // pixels at 96 dpi; the box scales them to the screen
    std::string url;              // opened by OK when not empty
    bool signUrl = false;         // the hall signature is added first
};

class ICountdownBoxOps {
public:
    virtual ~ICountdownBoxOps() = default;
    virtual void ShowModelessBox(const ModelessBoxRequest& request) = 0;
};
