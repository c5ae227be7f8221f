/*
 * Turns the two start-up replies into results the caller can act on. The version comparison
 * settles on equality or on one text, looking at the major version before the minor. The activity
 * parser copies the reply into a zero-filled record, splits its text into fields and reads the
 * numbers of each kept entry through the clamped decimal reader. Nothing is remembered between
 * calls.
 */
#include "transport/GameStartupReplies.h"

#include <cstring>

#include "transport/GameReplyTexts.h"
#include "transport/Utilities.h"

VersionCheckResult CompareGameVersion(int32_t serverMajor, int32_t serverMinor, int32_t ownMajor,
                                      int32_t ownMinor)
{
    VersionCheckResult result;
    if (serverMajor == ownMajor && serverMinor == ownMinor) {
        result.equal = true;
        return result;
    }
    // The major version decides first: server 2.0 against own 1.9 means the program is too old,
    // and the minors are not compared.
    if (serverMajor > ownMajor) {
        result.text = kTextProgramTooOld;
        result.majorNewer = true;
        result.newMajor = serverMajor;
    } else if (serverMajor < ownMajor) {
        result.text = kTextServiceUpdating;
    } else if (serverMinor > ownMinor) {
        result.text = kTextProgramNeedsUpdate;
        result.minorNewer = true;
        result.newMinor = serverMinor;
    } else {
        // Equal majors and a lower server minor end here, since full equality has returned above.
        result.text = kTextServiceUpdating;
    }
    return result;
}

int32_t ParseDecimalClamped(const char* text, const char* end)
{
    if (!text)
        return 0;
    const char* p = text;
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    bool minus = false;
    if (p < end && (*p == '+' || *p == '-')) {
        minus = *p == '-';
        ++p;
    }
    // Accumulated as a negative number, which holds INT32_MIN.
    int64_t value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 - (*p - '0');
        if (value < INT32_MIN) {
            // Stopping at the first overshoot keeps the next multiplication by ten far inside
            // int64.
            value = INT32_MIN;
            break;
        }
    }
    // "2147483648" is held as -2147483648: without a minus it becomes 2147483647, with one it is
    // returned as it is.
    if (!minus)
        return value < -int64_t(INT32_MAX) ? INT32_MAX : int32_t(-value);
    return int32_t(value);
}

ActivityList ParseActivityList(const uint8_t* data, int32_t size, int32_t nameCount)
{
    ActivityListRecord record = ReadReplyRecord<ActivityListRecord>(data, size);
    record.text[kActivityTextSize - 1] = 0;  // the server's text need not end inside the record

    ActivityList list;
    list.enabled = record.enabled;
    list.count = record.count;

    char* fields[kMaxActivityEntries] = {};
    char* rest = nullptr;
    const int fieldCount = SplitFields(record.text, fields, kMaxActivityEntries, &rest);

    // A negative count reads no entries and a count of 12 reads ten, while list.count keeps the
    // raw value.
    const int32_t entries = record.count < 0 ? 0 : record.count < kMaxActivityEntries ? record.count
                                                                                       : kMaxActivityEntries;
    for (int32_t i = 0; i < entries; ++i) {
        const int32_t id = record.ids[i];
        // Skipping an id still advances i, so later ids keep their own text fields.
        if (id < 0 || id >= nameCount)
            continue;
        ActiveActivity activity;
        activity.id = id;
        if (i < fieldCount && fields[i]) {
            const char* entry = fields[i];
            const char* end = entry + std::strlen(entry);
            const char* bang = std::strchr(entry, '!');
            // Without '!' the whole entry is the number part and the text stays empty.
            const char* head = bang ? bang : end;
            if (bang)
                activity.entry.text.assign(bang + 1, end);
            if (head > entry) {
                // Only the part before '!' is searched, from its second byte on: "3x5!a" gives 3,
                // 5 and "a", while "x5!a" leaves both numbers 0.
                const void* x = std::memchr(entry + 1, 'x', size_t(head - entry - 1));
                if (x) {
                    const char* cross = static_cast<const char*>(x);
                    activity.entry.first = ParseDecimalClamped(entry, cross);
                    activity.entry.second = ParseDecimalClamped(cross + 1, head);
                }
            }
        }
        list.active.push_back(std::move(activity));
    }
    return list;
}
