#!/usr/bin/env python3
"""Writes examples/sample_contest.adi, a made-up Tarvok Melindrastu contest log.

Every call sign is fictional (the QQ prefix family only) and every QSO is
invented. The log is the same on every run: the random generator has a fixed
seed and only uses calls whose sequences Python keeps stable.

Usage: make_sample_log.py [OUTPUT]   (default: sample_contest.adi beside it)
"""

import os
import random
import sys

SEED = 20120303
OWN_CALL = "QQ1AAA"
OWN_DISTRICT = "MW"
START_MINUTE = 12 * 60  # Saturday 3 March 2012, 12:00 UTC; the contest runs 24 h
CONTEST_DAYS = ("20120303", "20120304")

DISTRICT_CODES = (
    "MW", "TW", "RA", "PO", "IW", "SB", "TP", "SW", "RB", "VW", "AW", "WS",
    "RT", "NF", "PF", "BF", "OT", "TG", "MG", "SN", "MP", "MA", "ZR", "RH",
    "RW", "RS", "DW", "PW", "WW", "WD", "FB", "KR", "NS", "YU", "JR",
)

# Band: (ADIF band, {mode: (low kHz, high kHz)}), with segments where each
# mode is usually found.
BANDS = {
    "160": ("160m", {"CW": (1810, 1838), "PSK": (1838, 1840), "SSB": (1843, 1990)}),
    "80": ("80m", {"CW": (3510, 3570), "PSK": (3580, 3585), "SSB": (3650, 3790)}),
    "40": ("40m", {"CW": (7005, 7035), "PSK": (7036, 7039), "SSB": (7060, 7190)}),
    "20": ("20m", {"CW": (14010, 14060), "PSK": (14070, 14074), "SSB": (14150, 14340)}),
    "15": ("15m", {"CW": (21010, 21070), "PSK": (21070, 21074), "SSB": (21200, 21440)}),
    "10": ("10m", {"CW": (28010, 28070), "PSK": (28120, 28124), "SSB": (28400, 28690)}),
}

# How busy each band is, as weights for choosing the next run: the high bands
# carry the daylight hours, the low bands the night.
DAY_BAND_WEIGHTS = {"160": 0, "80": 1, "40": 4, "20": 7, "15": 6, "10": 4}
NIGHT_BAND_WEIGHTS = {"160": 4, "80": 7, "40": 6, "20": 2, "15": 0, "10": 0}
MODE_WEIGHTS = {"CW": 5, "SSB": 4, "PSK": 3}

# A few names in code page 1251, as a Russian-speaking logger stores them.
NAMES_CP1251 = ("Иван", "Ольга", "Пётр", "Мария")


def make_stations(rng, count):
    """Distinct fictional calls QQ<digit><2-3 letters>, each with its district."""
    letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    stations = {}
    while len(stations) < count:
        digit = str(rng.randrange(10))
        suffix = "".join(letters[rng.randrange(26)] for _ in range(2 + rng.randrange(2)))
        call = "QQ" + digit + suffix
        if call != OWN_CALL:
            stations[call] = DISTRICT_CODES[rng.randrange(len(DISTRICT_CODES))]
    return sorted(stations.items())


def weighted(rng, weights):
    total = sum(weights.values())
    pick = rng.randrange(total)
    for key, weight in weights.items():
        if pick < weight:
            return key
        pick -= weight
    raise AssertionError("unreachable")


def report(rng, mode):
    if mode == "SSB":
        return "5" + str(rng.choice((9, 9, 9, 8, 7, 5)))
    return "5" + str(rng.choice((9, 9, 9, 8, 7, 6))) + "9"


def field(name, value):
    data = value.encode("cp1251")
    return "<%s:%d>" % (name, len(data)), data


def record_bytes(qso):
    out = bytearray()
    for name, value in qso:
        tag, data = field(name, value)
        out += tag.encode("ascii") + data + b" "
    out += b"<EOR>\n"
    return bytes(out)


def make_qsos(rng, stations):
    """The log in time order: runs of QSOs on one band and mode."""
    qsos = []
    minute = START_MINUTE
    end = START_MINUTE + 24 * 60
    worked = set()  # (call, band, mode) already logged
    while minute < end:
        daylight = 7 <= (minute // 60) % 24 < 17
        band = weighted(rng, DAY_BAND_WEIGHTS if daylight else NIGHT_BAND_WEIGHTS)
        mode = weighted(rng, MODE_WEIGHTS)
        for _ in range(5 + rng.randrange(15)):
            minute += 1 + rng.randrange(7)
            if minute >= end:
                break
            call, district = stations[rng.randrange(len(stations))]
            if (call, band, mode) in worked:
                continue  # an operator rarely works a station twice
            worked.add((call, band, mode))
            qsos.append(new_qso(rng, minute, call, district, band, mode))
    return qsos


def new_qso(rng, minute, call, district, band, mode):
    low, high = BANDS[band][1][mode]
    khz = low + rng.randrange((high - low) * 10) / 10.0
    if mode == "PSK":
        khz += rng.randrange(1000) / 1000.0  # audio offset within the passband
    return {
        "minute": minute,
        "second": rng.randrange(60),
        "call": call,
        "district": district,
        "band": band,
        "mode": mode,
        "khz": khz,
        "rst_sent": report(rng, mode),
        "rst_rcvd": report(rng, mode),
        "exch_sent": OWN_DISTRICT,
        "exch_rcvd": district,
        "name": None,
    }


def add_oddities(rng, qsos, stations):
    """QSOs the rules refuse, break or that test the tour rule, mixed into the log."""
    extra = []
    # RTTY is not a contest mode, nor is BPSK31.
    for _ in range(5):
        base = rng.choice(qsos)
        odd = dict(base, mode="RTTY", second=rng.randrange(60),
                   rst_sent="599", rst_rcvd=report(rng, "RTTY"))
        odd["minute"] += 1
        odd["khz"] = {"80": 3585.5, "40": 7040.2, "20": 14085.3, "15": 21085.1,
                      "10": 28085.0, "160": 1841.1}[base["band"]]
        odd["call"], odd["exch_rcvd"] = stations[rng.randrange(len(stations))]
        extra.append(odd)
    base = rng.choice(qsos)
    psk_low = BANDS[base["band"]][1]["PSK"][0]
    extra.append(dict(base, mode="BPSK31", minute=base["minute"] + 1,
                      khz=psk_low + 0.75, rst_sent="599", rst_rcvd="599",
                      call=stations[rng.randrange(len(stations))][0]))
    # The other side's exchange was not copied, or ours was not logged.
    picks = rng.sample(range(len(qsos)), 6)
    for index in picks[:4]:
        qsos[index]["exch_rcvd"] = ""
    for index in picks[4:]:
        qsos[index]["exch_sent"] = ""
    # A station worked again on the same band and mode within the hour.
    for _ in range(4):
        base = rng.choice([q for q in qsos if q["minute"] % 60 < 40])
        again = dict(base, minute=base["minute"] + 3 + rng.randrange(15),
                     second=rng.randrange(60))
        extra.append(again)
    # A few names in cp1251.
    for name in NAMES_CP1251:
        rng.choice(qsos)["name"] = name
    # One QSO logged twice by a double key press: an exact copy.
    extra.append(dict(rng.choice(qsos)))
    # A district code the contest does not have (MW misheard as WM): the
    # plug-in scores it as a multiplier all the same.
    base = rng.choice(qsos)
    extra.append(dict(base, minute=base["minute"] + 1, second=rng.randrange(60),
                      call=stations[rng.randrange(len(stations))][0],
                      exch_rcvd="WM"))
    qsos.extend(extra)
    qsos.sort(key=lambda q: (q["minute"], q["second"]))


def to_adif(qso):
    minute = qso["minute"]
    day = CONTEST_DAYS[minute // (24 * 60)]
    minute %= 24 * 60
    time_on = "%02d%02d%02d" % (minute // 60, minute % 60, qso["second"])
    adif_band = BANDS[qso["band"]][0]
    fields = [
        ("CALL", qso["call"]),
        ("QSO_DATE", day),
        ("TIME_ON", time_on),
        ("BAND", adif_band),
        ("FREQ", "%.6f" % (qso["khz"] / 1000.0)),
    ]
    if qso["mode"] == "PSK":
        fields += [("MODE", "PSK"), ("SUBMODE", "BPSK63")]
    elif qso["mode"] == "BPSK31":
        fields += [("MODE", "PSK"), ("SUBMODE", "BPSK31")]
    elif qso["mode"] == "SSB":
        sideband = "LSB" if qso["band"] in ("160", "80", "40") else "USB"
        fields += [("MODE", "SSB"), ("SUBMODE", sideband)]
    else:
        fields.append(("MODE", qso["mode"]))
    fields += [
        ("RST_SENT", qso["rst_sent"]),
        ("RST_RCVD", qso["rst_rcvd"]),
        ("STX_STRING", qso["exch_sent"]),
        ("SRX_STRING", qso["exch_rcvd"]),
        ("PFX", qso["call"][:3]),
    ]
    if qso["name"]:
        fields.append(("NAME", qso["name"]))
    fields.append(("STATION_CALLSIGN", OWN_CALL))
    return record_bytes(fields)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "sample_contest.adi")
    rng = random.Random(SEED)
    stations = make_stations(rng, 220)
    qsos = make_qsos(rng, stations)
    add_oddities(rng, qsos, stations)

    header = (
        "Tarvok Melindrastu contest, 3-4 March 2012: a MADE-UP sample log.\n"
        "Every call sign (QQ prefix) and every QSO in it is fictional, generated\n"
        "by examples/make_sample_log.py for testing the Stats plug-in.\n"
    ).encode("ascii")
    for name, value in (("ADIF_VER", "3.1.0"), ("PROGRAMID", "make_sample_log.py"),
                        ("CREATED_TIMESTAMP", "20120304 120000"),
                        ("STATION_CALLSIGN", OWN_CALL)):
        tag, data = field(name, value)
        header += tag.encode("ascii") + data + b"\n"
    header += b"<EOH>\n"
    with open(out_path, "wb") as out:
        out.write(header)
        for qso in qsos:
            out.write(to_adif(qso))
    print("%s: %d QSOs" % (out_path, len(qsos)))


if __name__ == "__main__":
    main()
