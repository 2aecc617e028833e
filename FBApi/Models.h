#pragma once
#include <QString>

namespace FBApi::Models {

// One item of the wall ticker.
struct FacebookWallPost {
    QString CreatedDate;   // the post time phrased relative to now, or a status text
    QString From;
    QString Story;
    QString Message;
};

} // namespace FBApi::Models
