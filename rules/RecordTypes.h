#pragma once
// Records that the rules object fills or reads. Their layouts are defined
// with the operations that fill them; the rules classes only pass them on.

struct StartInfoRecord;
struct TableInfoRecord;
struct RoundResultRecord;
struct TableBriefRecord;
struct TableSnapshotRecord;

// Request records of the game's play, trump-call and bury requests.
struct PlayCardsRequest;
struct CallTrumpRequest;
struct BuryRequest;

// Group lists of a hand decomposition: 16 lists of nodes, each node owning a count array.
struct CardGroupList;
struct CardGroupNode;
