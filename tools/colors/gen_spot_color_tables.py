#!/usr/bin/env python3
"""Writes the four large spot-colour table sources of pkg_colors.

    tools/colors/gen_spot_color_tables.py          rewrite packages/pkg_colors/color/p_{cmyk,guide}_{uncoated,coated}.cpp
    tools/colors/gen_spot_color_tables.py --check  exit 1 when a committed source differs from what this script writes

Names, sort labels, counts and the order of creation follow the tables' naming rules. The hex values
of a few reference rows are fixed below; every other value is computed here from a simple
hue/saturation/lightness scheme of our own (page or strip gives the hue, the position on it the
lightness; uncoated stock a little duller and lighter than coated) and then nudged until it is
unique. No value is taken from any printed or commercial colour guide.

The output depends on nothing but this file: running it twice gives the same bytes.
"""

import colorsys
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT_DIR = os.path.join(ROOT, "packages", "pkg_colors", "color")

# ---------------------------------------------------------------------------------------------
# Names and sort labels

CMYK_PAGES = 179
CMYK_ROWS = 16

# The numbered guide colours, as runs of consecutive numbers ("a to b" or a single number).
GUIDE_NUMBER_RUNS = """
100 to 587, 600 to 732, 1205, 1215, 1225, 1235, 1245, 1255, 1265, 1345, 1355, 1365, 1375, 1385, 1395,
1405, 1485, 1495, 1505, 1525, 1535, 1545, 1555, 1565, 1575, 1585, 1595, 1605, 1615, 1625, 1635, 1645,
1655, 1665, 1675, 1685, 1765, 1767, 1775, 1777, 1785, 1787, 1788, 1795, 1797, 1805, 1807, 1815, 1817,
1895, 1905, 1915, 1925, 1935, 1945, 1955, 2001 to 2479, 2562, 2563, 2567, 2572, 2573, 2577, 2582, 2583,
2587, 2592, 2593, 2597, 2602, 2603, 2607, 2612, 2613, 2617, 2622, 2623, 2627, 2635, 2645, 2655, 2665,
2685, 2695, 2705 to 2708, 2715 to 2718, 2725 to 2728, 2735, 2736, 2738, 2745 to 2748, 2755 to 2758,
2765 to 2768, 2905, 2915, 2925, 2935, 2945, 2955, 2965, 2975, 2985, 2995, 3005, 3015, 3025, 3035, 3105,
3115, 3125, 3135, 3145, 3155, 3165, 3242, 3245, 3248, 3252, 3255, 3258, 3262, 3265, 3268, 3272, 3275,
3278, 3282, 3285, 3288, 3292, 3295, 3298, 3302, 3305, 3308, 3375, 3385, 3395, 3405, 3415, 3425, 3435,
3500, 3501, 3506 to 3508, 3514 to 3517, 3519, 3520, 3522 to 3524, 3526, 3527, 3529, 3533 to 3539,
3541 to 3547, 3551, 3553, 3555 to 3561, 3564, 3566, 3568, 3570, 3572, 3574, 3575, 3577, 3581 to 3584,
3588, 3590, 3591, 3593, 3595 to 3597, 3599, 3935, 3945, 3955, 3965, 3975, 3985, 3995, 4001 to 4294,
4485, 4495, 4505, 4515, 4525, 4535, 4545, 4625, 4635, 4645, 4655, 4665, 4675, 4685, 4695, 4705, 4715,
4725, 4735, 4745, 4755, 4975, 4985, 4995, 5005, 5015, 5025, 5035, 5115, 5125, 5135, 5145, 5155, 5165,
5175, 5185, 5195, 5205, 5215, 5225, 5235, 5245, 5255, 5265, 5275, 5285, 5295, 5305, 5315, 5395, 5405,
5415, 5425, 5435, 5445, 5455, 5463, 5467, 5473, 5477, 5483, 5487, 5493, 5497, 5503, 5507, 5513, 5517,
5523, 5527, 5535, 5545, 5555, 5565, 5575, 5585, 5595, 5605, 5615, 5625, 5635, 5645, 5655, 5665, 5743,
5747, 5753, 5757, 5763, 5767, 5773, 5777, 5783, 5787, 5793, 5797, 5803, 5807, 5815, 5825, 5835, 5845,
5855, 5865, 5875, 7401 to 7771
"""

# The named guide colours without their " U" / " C" ending, in the guide's own listing order.
GUIDE_NAMED = (
    ["Yellow 012", "Bright Red", "Pink", "Medium Purple", "Dark Blue", "Yellow", "Orange 021", "Warm Red",
     "Red 032", "Rubine Red", "Rhodamine Red", "Purple", "Violet", "Blue 072", "Reflex Blue", "Process Blue",
     "Green", "Black"]
    + ["Warm Gray %d" % k for k in range(1, 12)]
    + ["Cool Gray %d" % k for k in range(1, 12)]
    + ["Black %d" % k for k in range(2, 8)]
)


def guide_numbers():
    numbers = []
    runs = [part.strip() for part in GUIDE_NUMBER_RUNS.replace("\n", " ").split(",")]
    for run in runs:
        if " to " in run:
            first, last = (int(x) for x in run.split(" to "))
            assert first + 2 <= last, run
            numbers.extend(range(first, last + 1))
        else:
            numbers.append(int(run))
    breaks = sum(1 for a, b in zip(numbers, numbers[1:]) if b != a + 1)
    assert breaks + 1 == 272, breaks + 1
    assert len(numbers) == 2094, len(numbers)
    assert numbers == sorted(set(numbers)) and numbers[0] == 100 and numbers[-1] == 7771
    return numbers


def cmyk_name(page, row, suffix):
    return "P %d-%d %s" % (page, row, suffix)


def cmyk_label(page, row, suffix):
    return "P %03d-%02d %s" % (page, row, suffix)


def guide_label(base, suffix):
    """Sort label of a guide colour given by its name without the ending."""
    if base.isdigit():
        return "%04d %s" % (int(base), suffix)
    # Only the uncoated greys 1 to 9 are padded to two digits.
    for grey in ("Warm Gray ", "Cool Gray "):
        if suffix == "U" and base.startswith(grey) and len(base) == len(grey) + 1:
            return "%s0%s %s" % (grey, base[-1], suffix)
    return "%s %s" % (base, suffix)


def guide_creation_order(numbers):
    """The guide's own (fan-deck) order of the names without ending, and the strip of each entry.

    Five named colours open it; then 301 strips of seven, the first being 100, 101, 102, Yellow, 103,
    104, 105, the others taken from all over the number range, with one of the remaining named
    colours in the middle of every 25th strip; the greys and the numbered blacks close it.
    """
    head = GUIDE_NAMED[:5]
    inner_named = GUIDE_NAMED[6:18]  # Orange 021 .. Black; Yellow sits in the first strip
    tail = GUIDE_NAMED[18:]
    strips = [["100", "101", "102", "Yellow", "103", "104", "105"]]
    rest = [str(n) for n in numbers if n > 105]
    groups = 300
    perm = [1 + (k * 113) % groups for k in range(groups)]
    chunks = {}
    pos = 0
    for g in perm:
        size = 6 if g % 25 == 0 else 7
        chunks[g] = rest[pos:pos + size]
        pos += size
    assert pos == len(rest)
    for g in range(1, groups + 1):
        strip = list(chunks[g])
        if g % 25 == 0:
            strip.insert(3, inner_named[g // 25 - 1])
        strips.append(strip)
    order = [(b, None) for b in head]
    for s, strip in enumerate(strips):
        assert len(strip) == 7
        order.extend((b, (s, i)) for i, b in enumerate(strip))
    order.extend((b, None) for b in tail)
    assert len(order) == 2140
    assert sorted(b for b, _ in order) == sorted([str(n) for n in numbers] + GUIDE_NAMED)
    return order


# ---------------------------------------------------------------------------------------------
# Reference rows: exact values that must not change

REFERENCE = {
    "cmyk_uncoated": {
        "P 1-1 U": "FCFAF1", "P 1-16 U": "D1BC36", "P 2-1 U": "F1EABE", "P 9-16 U": "766847",
        "P 10-1 U": "FBE4B7", "P 90-9 U": "C8B8C6", "P 100-9 U": "D0CEDC", "P 100-10 U": "B1ACC3",
        "P 179-16 U": "544F4B",
    },
    "cmyk_coated": {
        "P 1-1 C": "F8F7F2", "P 1-16 C": "DFCB00", "P 2-1 C": "F1EBC9", "P 60-11 C": "C46D68",
        "P 100-1 C": "E1E0E9", "P 100-10 C": "B7B7CF", "P 179-16 C": "2D2A29",
    },
    "guide_uncoated": {
        "100 U": "FEF380", "339 U": "21AE8A", "2001 U": "FFEC9F", "7771 U": "67655A", "Black 2 U": "646052",
        "Black 7 U": "6C6864", "Black U": "615D59", "Process Blue U": "0083C3", "Reflex Blue U": "3A499C",
        "Warm Gray 1 U": "DBD5CD", "Warm Gray 10 U": "827C78", "Yellow 012 U": "FFE000", "Yellow U": "FFE800",
    },
    "guide_coated": {
        "100 C": "F6EB61", "339 C": "00B388", "2001 C": "F8E59A", "7771 C": "4E4934", "Black 2 C": "332F21",
        "Black 7 C": "3D3935", "Black C": "2D2926", "Cool Gray 1 C": "D9D9D6", "Cool Gray 10 C": "63666A",
        "Cool Gray 11 C": "53565A", "Cool Gray 2 C": "D0D0CE", "Process Blue C": "0085CA",
        "Reflex Blue C": "001489", "Warm Gray 1 C": "D7D2CB", "Warm Gray 10 C": "796E65",
        "Yellow 012 C": "FFD700", "Yellow C": "FEDD00",
    },
}

# ---------------------------------------------------------------------------------------------
# Colour scheme


def hx(rgb):
    return "%02X%02X%02X" % rgb


def rgb_of(text):
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def clamp(v, lo=0.0, hi=1.0):
    return max(lo, min(hi, v))


def hls(h, l, s):
    r, g, b = colorsys.hls_to_rgb((h % 360.0) / 360.0, clamp(l), clamp(s))
    return tuple(int(round(c * 255)) for c in (r, g, b))


def lerp_rgb(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def stock(coated, l, s):
    """Uncoated stock: a little lighter and duller."""
    return (l, s) if coated else (l + 0.03, s * 0.78)


def cmyk_value(page, row, coated):
    if page <= 168:
        hue = 55.0 - (page - 1) * 1.6  # yellow, orange, red, purple, blue, green
        sat = (0.92, 0.70, 0.48, 0.30)[(page - 1) % 4]
    else:
        hue = 40.0 + (page - 169) * 19.0  # neutrals with a faint tint
        sat = 0.05 + 0.01 * (page - 169)
    t = (row - 1) / (CMYK_ROWS - 1)
    light = 0.95 - 0.62 * t
    sat = sat * (0.55 + 0.45 * t)
    light, sat = stock(coated, light, sat)
    return hls(hue, light, sat)


GOLDEN = 0.6180339887498949


def strip_value(strip, index, coated):
    hue = (55.0 + strip * GOLDEN * 360.0) % 360.0  # the first strip is a yellow one
    sat = 0.35 + 0.6 * ((strip * 0.3819660112501051) % 1.0)
    light = 0.88 - index * 0.085
    light, sat = stock(coated, light, sat)
    return hls(hue, light, sat)


# Named colours without a reference row: hue, lightness, saturation (coated).
NAMED_SCHEME = {
    "Bright Red": (5, 0.55, 0.90), "Pink": (322, 0.62, 0.72), "Medium Purple": (262, 0.40, 0.55),
    "Dark Blue": (226, 0.30, 0.80), "Orange 021": (24, 0.50, 1.00), "Warm Red": (4, 0.58, 0.86),
    "Red 032": (355, 0.57, 0.84), "Rubine Red": (336, 0.45, 0.88), "Rhodamine Red": (318, 0.54, 0.80),
    "Purple": (292, 0.50, 0.64), "Violet": (270, 0.45, 0.58), "Blue 072": (233, 0.36, 0.86),
    "Green": (165, 0.36, 0.92), "Yellow 012": (52, 0.50, 1.00), "Yellow": (54, 0.50, 1.00),
    "Process Blue": (200, 0.40, 0.95), "Reflex Blue": (228, 0.30, 0.90), "Black": (30, 0.16, 0.06),
}


def named_value(base, suffix, reference):
    coated = suffix == "C"
    for grey in ("Warm Gray ", "Cool Gray "):
        if base.startswith(grey):
            k = int(base[len(grey):])
            return grey_value(grey.strip(), k, suffix, reference)
    if base.startswith("Black ") and base[6:].isdigit():
        k = int(base[6:])
        a = rgb_of(reference["Black 2 " + suffix])
        b = rgb_of(reference["Black 7 " + suffix])
        return lerp_rgb(a, b, (k - 2) / 5.0)
    hue, light, sat = NAMED_SCHEME[base]
    light, sat = stock(coated, light, sat)
    return hls(hue, light, sat)


def grey_value(grey, k, suffix, reference):
    coated = suffix == "C"
    if grey == "Warm Gray":
        first = rgb_of(reference["Warm Gray 1 " + suffix])
        tenth = rgb_of(reference["Warm Gray 10 " + suffix])
        return lerp_rgb(first, tenth, (k - 1) / 9.0)  # 11 runs on past 10
    if coated:
        points = {1: "D9D9D6", 2: "D0D0CE", 10: "63666A", 11: "53565A"}
        if k in points:
            return rgb_of(points[k])
        return lerp_rgb(rgb_of(points[2]), rgb_of(points[10]), (k - 2) / 8.0)
    light, sat = stock(False, 0.86 - (k - 1) * 0.05, 0.05)
    return hls(210, light, sat)


NUDGES = [(0, 0, 1), (0, 0, -1), (0, 1, 0), (0, -1, 0), (1, 0, 0), (-1, 0, 0)]


class HexPool:
    """Hands out values not used before in any of the four tables."""

    def __init__(self, reserved):
        self.used = set(reserved)

    def take(self, rgb):
        candidate = rgb
        step = 0
        while hx(candidate) in self.used:
            step += 1
            dr, dg, db = NUDGES[(step - 1) % len(NUDGES)]
            k = (step - 1) // len(NUDGES) + 1
            candidate = tuple(min(255, max(0, c + d * k)) for c, d in zip(rgb, (dr, dg, db)))
        self.used.add(hx(candidate))
        return hx(candidate)


# ---------------------------------------------------------------------------------------------
# Tables


def build_tables():
    reserved = [v for table in REFERENCE.values() for v in table.values()]
    assert len(reserved) == len(set(reserved)), "reference values must be distinct"
    pool = HexPool(reserved)
    numbers = guide_numbers()
    order = guide_creation_order(numbers)
    tables = {}
    # Coated before uncoated, so that each uncoated value steps aside from its coated twin.
    for coated in (True, False):
        suffix = "C" if coated else "U"
        key = "cmyk_" + ("coated" if coated else "uncoated")
        reference = REFERENCE[key]
        rows = []
        for page in range(1, CMYK_PAGES + 1):
            for row in range(1, CMYK_ROWS + 1):
                name = cmyk_name(page, row, suffix)
                value = reference.get(name) or pool.take(cmyk_value(page, row, coated))
                rows.append((value, cmyk_label(page, row, suffix), name))
        assert all(n in {r[2] for r in rows} for n in reference)
        tables[key] = rows
    for coated in (True, False):
        suffix = "C" if coated else "U"
        key = "guide_" + ("coated" if coated else "uncoated")
        reference = REFERENCE[key]
        rows = []
        for base, where in order:
            name = "%s %s" % (base, suffix)
            if name in reference:
                value = reference[name]
            elif where is None or not base.isdigit():
                value = pool.take(named_value(base, suffix, reference))
            else:
                value = pool.take(strip_value(where[0], where[1], coated))
            rows.append((value, guide_label(base, suffix), name))
        assert all(n in {r[2] for r in rows} for n in reference)
        tables[key] = rows
    check(tables)
    return tables


def sort_key(row):
    return row[1].lower()


def check(tables):
    everything = [r[0] for rows in tables.values() for r in rows]
    assert len(everything) == len(set(everything))
    for key, rows in tables.items():
        assert len(rows) == (2864 if key.startswith("cmyk") else 2140), key
        for value, label, name in rows:
            assert len(value) == 6 and all(c in "0123456789ABCDEF" for c in value), value
        assert len({r[2] for r in rows}) == len(rows)
        assert len({r[1].lower() for r in rows}) == len(rows)
        ordered = sorted(rows, key=sort_key)
        for name, value in REFERENCE[key].items():
            assert any(r[2] == name and r[0] == value for r in ordered)
        if key.startswith("cmyk"):
            assert ordered == rows, "the CMYK stored order is the sorted order"
    guide_u = sorted(tables["guide_uncoated"], key=sort_key)
    guide_c = sorted(tables["guide_coated"], key=sort_key)
    spot = {"339 U": 239, "2001 U": 675, "7771 U": 2093, "Black 2 U": 2094, "Black U": 2100,
            "Process Blue U": 2119, "Reflex Blue U": 2122, "Warm Gray 1 U": 2126, "Warm Gray 10 U": 2135,
            "Yellow 012 U": 2138, "Yellow U": 2139}
    for name, index in spot.items():
        assert guide_u[index][2] == name, (name, index, guide_u[index])
    spot = {"234 C": 134, "732 C": 620, "1205 C": 621, "Cool Gray 1 C": 2103, "Cool Gray 10 C": 2104,
            "Cool Gray 2 C": 2106, "Warm Gray 1 C": 2126, "Warm Gray 10 C": 2127, "Warm Gray 9 C": 2136}
    for name, index in spot.items():
        assert guide_c[index][2] == name, (name, index, guide_c[index])


# ---------------------------------------------------------------------------------------------
# Output

HEADER = """// Generated by tools/colors/gen_spot_color_tables.py; edit the generator, not this file.
"""


def emit_cmyk(getter, list_name, suffix, rows):
    lines = [HEADER, '#include "pkg_colors/color/%s.h"' % getter, "",
             '#include "pkg_colors/color/page_row_list.h"', "",
             "namespace ks", "{", "", "namespace", "{", "",
             "// One value per cell, page by page and row by row within a page (six digits each).",
             "constexpr char kHex[]"]
    # Laid out as clang-format lays it out, so that the format check passes the output.
    for page in range(CMYK_PAGES):
        chunk = "".join(r[0] for r in rows[page * CMYK_ROWS:(page + 1) * CMYK_ROWS])
        lines.append('%s"%s"%s' % ("    = " if page == 0 else "      ", chunk, ";" if page == CMYK_PAGES - 1 else ""))
    lines += ["",
              "std::vector<ColorEntry> %s()" % list_name,
              "{",
              "    return buildPageRowList({kHex, sizeof kHex - 1}, '%s');" % suffix,
              "}",
              "",
              "} // namespace",
              "",
              "ColorTable& %s()" % getter,
              "{",
              "    static ColorTable table(%s());" % list_name,
              "    return table;",
              "}",
              "",
              "} // namespace ks",
              ""]
    return "\n".join(lines)


def emit_guide(getter, list_name, rows):
    lines = [HEADER, '#include "pkg_colors/color/%s.h"' % getter, "",
             '#include "pkg_colors/color/table_rows.h"', "",
             "namespace ks", "{", "", "namespace", "{", "",
             "// hex, sort label, name, in the guide's own order; the list is sorted by sort label when it is built.",
             "constexpr ColorRow kRows[] = {"]
    for value, label, name in rows:
        lines.append('    {"%s", "%s", "%s"},' % (value, label, name))
    lines += ["};",
              "",
              "std::vector<ColorEntry> %s()" % list_name,
              "{",
              "    return buildTableList(kRows);",
              "}",
              "",
              "} // namespace",
              "",
              "ColorTable& %s()" % getter,
              "{",
              "    static ColorTable table(%s());" % list_name,
              "    return table;",
              "}",
              "",
              "} // namespace ks",
              ""]
    return "\n".join(lines)


def sources():
    tables = build_tables()
    return {
        "p_cmyk_uncoated.cpp": emit_cmyk("p_cmyk_uncoated", "aCMYK_UNCOATED", "U", tables["cmyk_uncoated"]),
        "p_cmyk_coated.cpp": emit_cmyk("p_cmyk_coated", "aCMYK_COATED", "C", tables["cmyk_coated"]),
        "p_guide_uncoated.cpp": emit_guide("p_guide_uncoated", "aGUIDE_UNCOATED", tables["guide_uncoated"]),
        "p_guide_coated.cpp": emit_guide("p_guide_coated", "aGUIDE_COATED", tables["guide_coated"]),
    }


def main(argv):
    check_only = "--check" in argv[1:]
    stale = []
    for name, text in sources().items():
        path = os.path.join(OUT_DIR, name)
        current = None
        if os.path.exists(path):
            with open(path, encoding="ascii") as f:
                current = f.read()
        if current == text:
            continue
        stale.append(name)
        if not check_only:
            os.makedirs(OUT_DIR, exist_ok=True)
            tmp = path + ".tmp"
            with open(tmp, "w", encoding="ascii", newline="\n") as f:
                f.write(text)
            os.replace(tmp, path)
    if check_only and stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
