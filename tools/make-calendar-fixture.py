#!/usr/bin/python3
"""Writes tests/fixtures/calendar-1970-2037.txt: one line per month from 1970-01 to 2037-12,
made with Python's datetime as an independent calendar for the date and time tests.

Line: YYYY MM first-MJD days-in-month weekday-of-the-1st(0=Sunday) unix-seconds-of-the-1st
The tests walk every day of every month from these figures."""
import calendar
import datetime
import os

MJD_EPOCH = datetime.date(1858, 11, 17)
UNIX_EPOCH = datetime.datetime(1970, 1, 1, tzinfo=datetime.timezone.utc)

def main():
    out_path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures",
                            "calendar-1970-2037.txt")
    lines = ["# year month first-mjd days weekday-of-first(0=Sun) unix-seconds-of-first"]
    for year in range(1970, 2038):
        for month in range(1, 13):
            first = datetime.date(year, month, 1)
            mjd = (first - MJD_EPOCH).days
            days = calendar.monthrange(year, month)[1]
            weekday = (first.isoweekday()) % 7
            unix = int((datetime.datetime(year, month, 1, tzinfo=datetime.timezone.utc) - UNIX_EPOCH).total_seconds())
            lines.append("%04d %02d %d %d %d %d" % (year, month, mjd, days, weekday, unix))
    with open(out_path, "w") as f:
        f.write("\n".join(lines) + "\n")

if __name__ == "__main__":
    main()
