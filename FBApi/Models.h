#pragma once
#include <QList>
#include <QString>
#include <optional>

namespace FBApi::Models {

// One item of the wall ticker.
struct FacebookWallPost {
    QString CreatedDate;   // the post time phrased relative to now, or a status text
    QString From;
    QString Story;
    QString Message;
};

// The token-exchange reply.
struct LongDurationToken {
    QString access_token;
    QString token_type;
    qint32 expires_in = 0;
};

// One entry of the feed reply; a member absent from the reply is nullopt.
struct Datum {
    std::optional<QString> Message;
    std::optional<QString> CreatedTime;
    std::optional<QString> Id;
    std::optional<QString> Story;
};

struct Paging {
    QString Previous;
    QString Next;
};

// The feed reply; Data is nullopt when the reply has no "data".
struct FbResponse {
    std::optional<QList<Datum>> Data;
    Models::Paging Paging;
};

} // namespace FBApi::Models
