/*
 * Builds one fixed eight-day schedule of TV and radio services and gives it out in two forms: JSON
 * text for a reference reader and event lists for the EIT. Both are made from the SearchSchedule
 * passed in, so using the shared one for both keeps broadcast and description in agreement.
 * Titles, genres and durations come from small tables by event number, with no randomness, so
 * every run yields the same events.
 */
#include "tools/demobroadcast/DemoSearchSchedule.h"

namespace demobroadcast {

namespace {

// Titles with the word "news" in several cases and inside other words, and titles without it.
const char* const kSearchTitles[] = {"Evening News", "Garden Hour", "news at noon", "The Big Quiz", "NEWSROUND", "Film: Newsroom Nights",
                                     "Weather",      "Sports Desk", "Quiz Night",   "World News",   "Kitchen Table"};
// Parallel to kSearchTitles: entry i is the genre of title i. The 11 in searchService is the
// length of both, so a new title needs a genre and a new modulus.
const unsigned kSearchContent[] = {0x20, 0x30, 0x20, 0x30, 0x50, 0x10, 0x20, 0x40, 0x30, 0x20, 0x30};
const unsigned kSearchMinutes[] = {30, 60, 45, 90, 30, 60, 75};
const unsigned kRadioContent[] = {0x60, 0x20};
const char* const kRadioTitles[] = {"Music Mix", "News Bulletin"};

// Fills the days back to back from the clock. The last event only has to start before the end and
// may run past it.
SearchScheduleService searchService(const SearchSchedule& s, unsigned id, const char* name, unsigned type, unsigned shift, bool revised) {
    SearchScheduleService service{id, name, type, {}};
    const int64_t end = s.clockUtc + int64_t(s.days) * 86400;
    int64_t start = s.clockUtc;
    for (unsigned n = 0; start < end; ++n) {
        SearchScheduleEvent e;
        e.id = 1 + n;
        e.duration = kSearchMinutes[n % 7] * 60;
        if (type == 0x02) {
            e.name = kRadioTitles[n % 2];
            e.content = kRadioContent[n % 2];
        } else {
            e.name = kSearchTitles[(n + shift) % 11];
            e.content = kSearchContent[(n + shift) % 11];
        }
        // A revised event starts 20 minutes before the one before it ends: the two overlap.
        e.start = revised && n % 6 == 5 ? start - 1200 : start;
        service.events.push_back(e);
        // The next event follows this one's actual end, so each revision also moves all later
        // events 20 minutes earlier. With n = 5, the event before runs 09:45 to 10:15, this one
        // 09:55 to 10:55. The shortest duration, 30 minutes, exceeds the 20 taken off, so start
        // still advances and the loop ends.
        start = e.start + e.duration;
    }
    return service;
}

SearchSchedule makeSearchSchedule() {
    SearchSchedule s;
    s.clockUtc = 1797228000;  // 2026-12-14 06:00:00 UTC, the demo broadcast's clock
    s.days = 8;
    // "Search One" and "Search Three" run the same times (ties by name); "Search Two" and "Search
    // Four" carry revised, overlapping events.
    s.services.push_back(searchService(s, 0x3001, "Search One", 0x01, 0, false));
    s.services.push_back(searchService(s, 0x3002, "Search Two", 0x01, 3, true));
    s.services.push_back(searchService(s, 0x3003, "Search Three", 0x01, 5, false));
    s.services.push_back(searchService(s, 0x3004, "Search Four", 0x01, 8, true));
    s.services.push_back(searchService(s, 0x3005, "Search Radio", 0x02, 0, false));
    s.services.push_back(searchService(s, 0x3006, "Another Radio", 0x02, 1, false));
    return s;
}

// Escapes only quotes and backslashes, which is enough while names and titles hold no control
// characters.
std::string searchJsonText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference.
const SearchSchedule& searchSchedule() {
    static const SearchSchedule s = makeSearchSchedule();
    return s;
}

std::string searchScheduleDescription(const SearchSchedule& schedule) {
    std::string out = "{\"clock\": " + std::to_string(schedule.clockUtc) + ", \"days\": " + std::to_string(schedule.days) + ", \"services\": [";
    for (size_t i = 0; i < schedule.services.size(); ++i) {
        const SearchScheduleService& s = schedule.services[i];
        out += i ? ",\n" : "\n";
        out += " {\"id\": " + std::to_string(s.id) + ", \"name\": " + searchJsonText(s.name) + ", \"type\": " + std::to_string(s.type) + ", \"events\": [";
        for (size_t k = 0; k < s.events.size(); ++k) {
            const SearchScheduleEvent& e = s.events[k];
            out += k ? ",\n  " : "\n  ";
            // Numbers go out in decimal: content 0x20 reads 32.
            out += "{\"id\": " + std::to_string(e.id) + ", \"start\": " + std::to_string(e.start) + ", \"duration\": " + std::to_string(e.duration) +
                   ", \"name\": " + searchJsonText(e.name) + ", \"content\": " + std::to_string(e.content) + "}";
        }
        out += "]}";
    }
    return out + "\n]}\n";
}

std::vector<eitwriter::Event> searchScheduleEvents(const SearchSchedule& schedule, unsigned serviceId) {
    std::vector<eitwriter::Event> events;
    for (const SearchScheduleService& s : schedule.services) {
        if (s.id != serviceId) continue;
        using sectionbuilder::operator+;
        for (const SearchScheduleEvent& e : s.events) {
            eitwriter::Event event;
            event.id = e.id;
            // Seconds since 1970 fit 32 unsigned bits until 2106.
            event.start = unsigned(e.start);
            event.duration = e.duration;
            // Running status 1 is "not running" in DVB.
            event.runningStatus = 1;
            event.descriptors = eitwriter::shortEvent("eng", e.name, "About " + e.name + ".") + eitwriter::content(e.content);
            events.push_back(event);
        }
    }
    return events;
}

}  // namespace demobroadcast
