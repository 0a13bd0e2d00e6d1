"""The songs that ship with Tumbleroo: tempo, key, form, instruments and grooves of each, and its catalogue entry.

Patterns are one bar (or several bars back to back) of sixteenth steps. Drums: X x o g are hit strengths. Bass:
R root, 8 octave, 5 fifth, 3 third, 7 seventh, b chromatic step into the next chord, a scale step into it.
Chords: C chord, c soft chord, P power chord, H chord an octave up, 1-9 the n-th chord tone rising from the root.
'-' holds the previous hit, '.' is a rest. A part's patterns are looked up by section kind, then by energy.

Catalogue order matters: the first song is unlocked and started on the very first launch, so it is the gentlest.
"""

from music import (SongSpec, DrumPart, BassPart, CompPart, PadPart, MelodyPart,
                   KICK, SIDE_STICK, SNARE, CLAP, HAT, OPEN_HAT, RIDE, CRASH2, TOM_LOW, TOM_LOW2, TOM_MID,
                   TOM_HIGH, TAMBOURINE, COWBELL, MUTE_CONGA, OPEN_CONGA, LOW_CONGA, HI_TIMBALE, LO_TIMBALE,
                   MARACAS, CLAVES, TRIANGLE, SHAKER)

# Note names for tonics.
C, Db, D, Eb, E, F, Gb, G, Ab, A, Bb, B = range(12)


def sunny_side_up():
    return SongSpec(
        id='sunny_side_up', name='Sunny Side Up', style='upbeat pop', bpm=118, meter='4/4', tonic=G, mode='major',
        progressions={
            'verse': ['1', '5', '6', '4'],
            'pre': ['2', '4', '6', '5:s4'],
            'chorus': ['4', '5', '1', '6', '4', '5', '1', '1'],
            'bridge': ['6', '4', '1', '5'],
        },
        form=[('intro', 4, 'verse', 1), ('verse', 8, 'verse', 2), ('pre', 4, 'pre', 2), ('chorus', 8, 'chorus', 3),
              ('verse', 8, 'verse', 2), ('pre', 4, 'pre', 2), ('chorus', 8, 'chorus', 3), ('bridge', 8, 'bridge', 1),
              ('chorus', 8, 'chorus', 3), ('outro', 4, 'verse', 2)],
        parts=[
            DrumPart(kit=0, patterns={
                1: {KICK: 'x.......x.......', HAT: 'o.o.o.o.o.o.o.o.', SIDE_STICK: '....o.......o...'},
                2: {KICK: 'x.....x.x.......', SNARE: '....x.......x...', HAT: 'x.o.x.o.x.o.x.o.'},
                3: {KICK: 'x.....x.x.x.....', SNARE: '....X.......X...', HAT: 'x.x.x.x.x.x.x.x.',
                    OPEN_HAT: '..............o.', TAMBOURINE: '....o.......o...'},
            }, fills={
                1: {SNARE: '............o.o.'},
                2: {SNARE: '............x.xx'},
                3: {SNARE: '........x.x.....', TOM_HIGH: '............xx..', TOM_LOW: '..............xx'},
            }),
            BassPart(program=33, channel=4, low=40, patterns={
                1: 'R-------R-------',
                2: 'R-----R-R---5---',
                3: 'R-.R..R.8-.R5..b',
            }),
            CompPart(program=4, channel=2, center=64, velocity=78, patterns={
                1: 'C-------C-------',
                2: 'C-.C-.C.C-.C-.C.',
                3: 'C-.C-.C-C-.C-.C-',
            }),
            PadPart(program=48, channel=3, kinds=('chorus', 'bridge'), center=62, volume=64),
            MelodyPart(program=65, channel=0, center=7, span=5, lift={'chorus': 2, 'pre': 1},
                       density={'verse': 0.75, 'pre': 0.7, 'chorus': 0.9, 'bridge': 0.55, 'outro': 0.8},
                       sync=0.25, doubles=[(9, 1, 12, ('chorus',), 72, -24)]),
        ],
        chart_density=0.95,
        catalogue={'Difficulty': 0, 'Locked': False, 'Diamond': 0, 'Tag': 'hidden'},
    )


def lanterns_on_the_lake():
    return SongSpec(
        id='lanterns_on_the_lake', name='Lanterns on the Lake', style='chill piano', bpm=82, meter='4/4', tonic=Eb,
        mode='major',
        progressions={
            'a': ['1:7', '6:7', '4:7', '5'],
            'b': ['4:7', '5', '3:7', '6:7', '2:7', '5', '1:7', '1:7'],
            'c': ['6:7', '3:7', '4:7', '5:s4'],
        },
        form=[('intro', 4, 'a', 0), ('verse', 8, 'a', 1), ('chorus', 8, 'b', 2), ('verse', 8, 'a', 1),
              ('chorus', 8, 'b', 2), ('bridge', 8, 'c', 1), ('chorus', 8, 'b', 2), ('outro', 4, 'a', 0)],
        parts=[
            DrumPart(kit=40, volume=88, crash_from_energy=9, patterns={
                1: {KICK: 'o.........o.....', SIDE_STICK: '....o.......o...', HAT: 'g.g.g.g.g.g.g.g.'},
                2: {KICK: 'x.....o...x.....', SNARE: '....o.......o...', HAT: 'o.g.o.g.o.g.o.g.'},
            }, fills={
                2: {SNARE: '............g.o.'},
            }),
            BassPart(program=35, channel=4, low=39, velocity=88, patterns={
                1: 'R-------5-------',
                2: 'R-------R---5---',
            }),
            CompPart(program=0, channel=2, center=60, velocity=66, gate=0.98, name='Piano arpeggio', patterns={
                0: '1-3-5-3-1-3-5-3-',
                1: '1-2-3-4-5-4-3-2-',
                2: '1-2-3-4-5-4-3-4-',
            }),
            PadPart(program=89, channel=3, kinds=('intro', 'verse', 'chorus', 'bridge', 'outro'), center=58,
                    volume=58, velocity=56),
            MelodyPart(program=0, channel=0, center=7, span=5, lift={'chorus': 1},
                       kinds=('verse', 'chorus', 'bridge'),
                       density={'verse': 0.55, 'chorus': 0.7, 'bridge': 0.5}, sync=0.15, repeat=0.12,
                       velocity=88, volume=112, doubles=[(11, 1, 12, ('chorus',), 60, -26)]),
        ],
        chart_density=0.75,
        catalogue={'Difficulty': 1, 'Locked': False, 'Diamond': 0, 'Tag': 'hidden', 'BallAlignmentDuration': 0.5},
    )


def carousel_waltz():
    return SongSpec(
        id='carousel_waltz', name='Carousel Waltz', style='waltz', bpm=156, meter='3/4', tonic=F, mode='major',
        progressions={
            'a': ['1', '1', '5', '5', '5:7', '5:7', '1', '1'],
            'b': ['4', '4', '1', '1', '2', '5', '1', '1'],
            'c': ['6', '6', '3', '3', '4', '4', '5', '5:7'],
        },
        form=[('intro', 8, 'a', 1), ('verse', 16, 'a', 2), ('chorus', 16, 'b', 3), ('bridge', 16, 'c', 2),
              ('verse', 16, 'a', 2), ('chorus', 16, 'b', 3), ('chorus', 16, 'b', 3), ('outro', 8, 'b', 1)],
        parts=[
            DrumPart(kit=0, volume=84, crash_from_energy=3, patterns={
                1: {KICK: 'o...........', TRIANGLE: '........g...'},
                2: {KICK: 'x...........', HAT: '....o...o...'},
                3: {KICK: 'x...........', HAT: '....x...x...', TAMBOURINE: '....o...o...'},
            }, fills={
                2: {SNARE: '........o.o.'},
                3: {SNARE: '....x.x.x.xx'},
            }),
            BassPart(program=32, channel=4, low=36, gate=0.7, patterns={
                1: 'R...........5...........',
                2: 'R...........5...........',
                3: 'R.......5...8.......5...',
            }),
            CompPart(program=45, channel=2, center=62, velocity=74, gate=0.6, name='Pizzicato', patterns={
                1: '....c...c...',
                2: '....C...C...',
                3: '....C...C...',
            }),
            PadPart(program=48, channel=3, kinds=('chorus', 'bridge'), center=60, volume=60),
            MelodyPart(program=21, channel=0, center=4, span=5, motif_bars=4, lift={'chorus': 2},
                       kinds=('verse', 'chorus', 'bridge', 'outro'),
                       density={'verse': 0.75, 'chorus': 0.85, 'bridge': 0.6, 'outro': 0.6},
                       sync=0.05, leap=0.22, volume=104,
                       doubles=[(8, 1, 12, ('chorus',), 64, -20), (73, 5, 0, ('bridge',), 70, -10)]),
        ],
        chart_density=0.95,
        catalogue={'Difficulty': 1, 'Locked': True, 'Diamond': 0, 'Tag': 'new'},
    )


def tin_soldier_parade():
    return SongSpec(
        id='tin_soldier_parade', name='Tin Soldier Parade', style='march', bpm=116, meter='4/4', tonic=Bb,
        mode='major',
        progressions={
            'intro': ['5', '5', '5', '5:7'],
            'a': ['1', '1', '5', '5', '5', '5:7', '1', '1'],
            'b': ['1', '4', '1', '5', '1', '4', '5', '1'],
            'trio': ['4', '4', '1', '1', '5', '5:7', '1', '1'],
        },
        form=[('intro', 4, 'intro', 2), ('verse', 8, 'a', 2), ('chorus', 8, 'b', 3), ('verse', 8, 'a', 2),
              ('chorus', 8, 'b', 3), ('bridge', 16, 'trio', 1), ('chorus', 8, 'b', 3), ('outro', 4, 'b', 3)],
        parts=[
            DrumPart(kit=48, patterns={
                'intro': {KICK: 'x.......x.......', SNARE: 'g' * 16 + 'o' * 16 + 'x' * 16 + 'X' * 15 + '.'},
                1: {KICK: 'x.......x.......', SNARE: '....o.......o...'},
                2: {KICK: 'x.......x.......', SNARE: 'x.g.x.ggx.g.x.gg'},
                3: {KICK: 'x.......x.......', SNARE: 'X.g.x.ggX.g.x.gX', CRASH2: '....o.......o...'},
            }, fills={
                1: {SNARE: '............o.oo'},
                2: {SNARE: '........x.xxx.xx'},
                3: {SNARE: '........X.xxX.XX'},
            }),
            BassPart(program=58, channel=4, low=34, gate=0.7, patterns={
                1: 'R.......5.......',
                2: 'R-..5-..R-..5-..',
                3: 'R-..5-..R-..5-.b',
            }),
            CompPart(program=61, channel=2, center=65, velocity=72, gate=0.6, name='Brass', patterns={
                'intro': 'C---....C---....',
                1: 'c-------c-------',
                2: '..C...C...C...C.',
                3: '..C...C...C...C.',
            }),
            PadPart(program=60, channel=3, kinds=('bridge',), center=58, volume=70),
            MelodyPart(program=56, channel=0, center=7, span=5, lift={'chorus': 1},
                       kinds=('verse', 'chorus', 'bridge', 'outro'),
                       density={'verse': 0.8, 'chorus': 0.9, 'bridge': 0.6, 'outro': 0.9},
                       sync=0.05, repeat=0.2, volume=108,
                       doubles=[(72, 1, 12, ('chorus', 'outro'), 70, -18), (9, 5, 12, ('bridge',), 70, -20)]),
        ],
        chart_density=1.0,
        catalogue={'Difficulty': 2, 'Locked': False, 'Diamond': 0, 'Tag': 'hidden'},
    )


def mango_fiesta():
    return SongSpec(
        id='mango_fiesta', name='Mango Fiesta', style='latin', bpm=104, meter='4/4', tonic=C, mode='major',
        progressions={
            'a': ['1', '4', '5', '4'],
            'b': ['1', '4', '5', '5', '1', '4', '5', '1'],
            'c': ['6', '2', '5', '1'],
        },
        form=[('intro', 4, 'a', 1), ('verse', 8, 'a', 2), ('chorus', 8, 'b', 3), ('verse', 8, 'a', 2),
              ('chorus', 8, 'b', 3), ('bridge', 8, 'c', 2), ('chorus', 8, 'b', 3), ('chorus', 8, 'b', 3),
              ('outro', 4, 'a', 2)],
        parts=[
            DrumPart(kit=0, patterns={
                1: {CLAVES: 'x.....x.....x.......x...x.......', MARACAS: 'gogogogogogogogo'},
                2: {KICK: 'x.......x.......', CLAVES: 'x.....x.....x.......x...x.......',
                    MARACAS: 'gogogogogogogogo', MUTE_CONGA: 'o.o.....o.o.....',
                    OPEN_CONGA: '......x.....x.x.'},
                3: {KICK: 'x.......x.......', CLAVES: 'x.....x.....x.......x...x.......',
                    MARACAS: 'gogogogogogogogo', MUTE_CONGA: 'o.o.....o.o.....',
                    OPEN_CONGA: '......x.....x.x.', COWBELL: 'x.o.x.o.x.o.x.o.', SIDE_STICK: '....x.......x...'},
            }, fills={
                2: {HI_TIMBALE: '............x.xx'},
                3: {HI_TIMBALE: '........x.x.xx..', LO_TIMBALE: '..............xx'},
            }),
            BassPart(program=33, channel=4, low=36, patterns={
                1: 'R-------R-------',
                2: 'R.....5-....8-..',
                3: 'R.....5-....8-.b',
            }),
            CompPart(program=0, channel=2, center=67, velocity=76, gate=0.5, name='Piano montuno', patterns={
                1: 'C..C..C...C..C..',
                2: 'C..C..C.C..C..C.',
                3: '.C.C.CC..C.C.CC.',
            }),
            MelodyPart(program=56, channel=0, center=7, span=5, lift={'chorus': 1},
                       density={'verse': 0.75, 'chorus': 0.9, 'bridge': 0.7, 'outro': 0.8},
                       sync=0.35, volume=106,
                       doubles=[(57, 1, -12, ('chorus',), 74, -16), (12, 5, 0, ('bridge',), 76, -8)]),
        ],
        chart_density=1.0,
        catalogue={'Difficulty': 2, 'Locked': True, 'Diamond': 60, 'Tag': 'hidden'},
    )


def funky_pancakes():
    return SongSpec(
        id='funky_pancakes', name='Funky Pancakes', style='funk', bpm=96, meter='4/4', tonic=A, mode='dorian',
        progressions={
            'vamp': ['1:7', '1:7', '4:7', '4:7'],
            'chorus': ['3', '4', '5:7', '1:7'],
            'bridge': ['7', '4', '3', '5:7'],
        },
        form=[('intro', 4, 'vamp', 1), ('verse', 8, 'vamp', 2), ('chorus', 8, 'chorus', 3), ('verse', 8, 'vamp', 2),
              ('chorus', 8, 'chorus', 3), ('bridge', 8, 'bridge', 2), ('break', 4, 'vamp', 1),
              ('chorus', 8, 'chorus', 3), ('outro', 8, 'vamp', 2)],
        parts=[
            DrumPart(kit=0, patterns={
                1: {KICK: 'x.........x.....', HAT: 'xgxgxgxgxgxgxgxg', SNARE: '....x.......x...'},
                2: {KICK: 'x..x......x..x..', SNARE: '....x..g.g..x...', HAT: 'xgxgxgxgxgxgxgxg'},
                3: {KICK: 'x..x..x...x..x..', SNARE: '....X..g.g..X..g', HAT: 'xgxgxgxoxgxgxgxo'},
            }, fills={
                2: {SNARE: '............xgxx'},
                3: {SNARE: '........X.g.x...', TOM_MID: '............x.x.', TOM_LOW: '.............x.x'},
            }),
            BassPart(program=36, channel=4, low=33, gate=0.75, patterns={
                1: 'R-......R.......',
                2: 'R.....R8..R...5.',
                3: 'R-.R..8.R.R.5-.b',
                'break': 'R..R..R8..R.5.RR',
            }),
            CompPart(program=7, channel=2, center=64, velocity=72, gate=0.5, name='Clavinet', pan=48, patterns={
                1: '.c...c...c...c..',
                2: '.C.c.C..C.c..C..',
                3: 'C.cC.C.cC.cC.C.c',
            }),
            CompPart(program=61, channel=6, center=67, velocity=82, gate=0.8, name='Horns', pan=80, patterns={
                'chorus': 'C-......C-.C-...',
                'bridge': 'C---....C-.C-...',
            }),
            PadPart(program=4, channel=3, kinds=('chorus', 'bridge'), center=60, volume=62),
            MelodyPart(program=66, channel=0, center=7, span=5, allow16=True, lift={'chorus': 2},
                       kinds=('verse', 'chorus', 'bridge', 'outro'),
                       density={'verse': 0.6, 'chorus': 0.8, 'bridge': 0.6, 'outro': 0.6}, sync=0.3,
                       max_steps=6, volume=104, doubles=[(56, 1, 12, ('chorus',), 62, -22)]),
        ],
        chart_density=1.0,
        catalogue={'Difficulty': 2, 'Locked': True, 'Diamond': 0, 'Tag': 'hidden'},
    )


def gravel_road_anthem():
    return SongSpec(
        id='gravel_road_anthem', name='Gravel Road Anthem', style='rock', bpm=140, meter='4/4', tonic=E,
        mode='minor',
        progressions={
            'riff': ['1', '1', '7', '6'],
            'verse': ['1', '6', '3', '7'],
            'chorus': ['3', '7', '1', '6'],
            'bridge': ['4', '4', '6', '7'],
        },
        form=[('intro', 8, 'riff', 2), ('verse', 16, 'verse', 2), ('chorus', 8, 'chorus', 3),
              ('verse', 8, 'verse', 2), ('chorus', 8, 'chorus', 3), ('solo', 8, 'riff', 3),
              ('bridge', 8, 'bridge', 1), ('chorus', 8, 'chorus', 3), ('chorus', 8, 'chorus', 3),
              ('outro', 4, 'riff', 2)],
        parts=[
            DrumPart(kit=16, patterns={
                1: {KICK: 'x.......x.......', HAT: 'x.x.x.x.x.x.x.x.'},
                2: {KICK: 'x.....x.x.......', SNARE: '....X.......X...', HAT: 'x.x.x.x.x.x.x.x.'},
                3: {KICK: 'x.x...x.x.x...x.', SNARE: '....X.......X...', RIDE: 'x.x.x.x.x.x.x.x.'},
            }, fills={
                1: {SNARE: '............xxxx'},
                2: {SNARE: '........x.x.xxxx'},
                3: {SNARE: '........X.x.....', TOM_HIGH: '............x...', TOM_MID: '.............x..',
                    TOM_LOW: '..............xx'},
            }),
            BassPart(program=34, channel=4, low=28, patterns={
                1: 'R-------R-------',
                2: 'R-R-R-R-R-R-R-R-',
                3: 'R-R-R-R-R-R-8-R-',
            }),
            CompPart(program=29, channel=2, center=52, velocity=84, gate=0.85, name='Rhythm guitar', pan=44,
                     patterns={
                         1: 'P-------P-------',
                         2: 'P-P-P-P-P-P-P-P-',
                         3: 'P-P-P-P-P-P-P-PP',
                     }),
            CompPart(program=16, channel=6, center=64, velocity=64, gate=0.98, name='Organ', pan=84,
                     patterns={'chorus': 'C---------------', 'bridge': 'c---------------'}),
            MelodyPart(program=30, channel=0, center=5, span=5, lift={'chorus': 2, 'solo': 3},
                       kinds=('verse', 'chorus', 'solo', 'bridge', 'outro'),
                       density={'verse': 0.7, 'chorus': 0.85, 'solo': 1.0, 'bridge': 0.55, 'outro': 0.7},
                       sync=0.2, volume=100, velocity=92),
        ],
        chart_density=1.05,
        catalogue={'Difficulty': 3, 'Locked': True, 'Diamond': 100, 'Tag': 'new'},
    )


def meadow_jig():
    return SongSpec(
        id='meadow_jig', name='Meadow Jig', style='jig', bpm=144, meter='6/8', tonic=D, mode='major',
        progressions={
            'a': ['1', '1', '4', '5', '1', '1', '4+5', '1'],
            'b': ['6', '6', '5', '5', '4', '1', '5', '1'],
        },
        form=[('intro', 4, 'a', 1), ('verse', 16, 'a', 2), ('chorus', 16, 'b', 3), ('verse', 16, 'a', 3),
              ('break', 8, 'b', 1), ('chorus', 16, 'b', 3), ('outro', 4, 'a', 2)],
        parts=[
            DrumPart(kit=0, crash_from_energy=9, patterns={
                1: {TOM_LOW: 'x.....x.....'},
                2: {TOM_LOW: 'x.o.o.X.o.o.', KICK: 'o...........'},
                3: {TOM_LOW: 'x.o.o.X.o.o.', KICK: 'x.....o.....', TAMBOURINE: '..o...x...o.'},
            }, fills={
                2: {TOM_MID: '......x.x.x.'},
                3: {TOM_MID: '......x.x...', TOM_LOW2: '..........xx'},
            }),
            BassPart(program=32, channel=4, low=38, gate=0.8, patterns={
                1: 'R-----------',
                2: 'R-----5-----',
                3: 'R---8-5---8-',
            }),
            CompPart(program=25, channel=2, center=62, velocity=70, gate=0.8, name='Guitar', pan=48, patterns={
                1: 'C-----c-----',
                2: 'C-..c-C-..c-',
                3: 'C-c-c-C-c-c-',
            }),
            MelodyPart(program=78, channel=0, center=9, span=5, lift={'chorus': 1},
                       kinds=('verse', 'chorus', 'break', 'outro'),
                       density={'verse': 0.95, 'chorus': 1.0, 'break': 0.7, 'outro': 0.9},
                       sync=0.0, repeat=0.1, leap=0.15, max_steps=4, gate=0.85, volume=100,
                       doubles=[(110, 1, 0, ('chorus',), 72, -14)]),
        ],
        chart_density=0.95,
        catalogue={'Difficulty': 3, 'Locked': True, 'Diamond': 0, 'Tag': 'hidden'},
    )


def neon_skyline():
    build_roll = ('x...x...x...x...' * 4) + ('x.x.x.x.x.x.x.x.' * 2) + ('xxxxxxxxxxxxxxxx' * 2)
    return SongSpec(
        id='neon_skyline', name='Neon Skyline', style='electro', bpm=128, meter='4/4', tonic=Gb, mode='minor',
        progressions={
            'main': ['1', '6', '3', '7'],
            'build': ['4', '6', '7', '7'],
            'break': ['6', '7', '1', '1'],
        },
        form=[('intro', 8, 'main', 1), ('verse', 16, 'main', 2), ('pre', 8, 'build', 2), ('chorus', 16, 'main', 3),
              ('verse', 8, 'main', 2), ('break', 8, 'break', 0), ('pre', 8, 'build', 2), ('chorus', 16, 'main', 3),
              ('outro', 8, 'main', 1)],
        parts=[
            DrumPart(kit=24, patterns={
                'pre': {KICK: 'x...x...x...x...', SNARE: build_roll},
                1: {KICK: 'x...x...x...x...', HAT: '..x...x...x...x.'},
                2: {KICK: 'x...x...x...x...', CLAP: '....x.......x...', HAT: '..x...x...x...x.',
                    SHAKER: 'g.g.g.g.g.g.g.g.'},
                3: {KICK: 'x...x...x...x...', CLAP: '....x.......x...', HAT: 'o...o...o...o...',
                    OPEN_HAT: '..x...x...x...x.'},
            }, fills={
                1: {CLAP: '............x.x.'},
                2: {CLAP: '............xxxx'},
            }),
            BassPart(program=38, channel=4, low=30, gate=0.7, patterns={
                1: 'R-------R-------',
                2: '..R-..R-..R-..R-',
                'pre': 'R-R-R-R-R-R-R-R-',
                3: '.RRR.RRR.RRR.RRR',
            }),
            CompPart(program=80, channel=5, center=69, velocity=64, gate=0.7, name='Arp', pan=40, role='arp',
                     patterns={
                         1: '1-3-5-3-1-3-5-3-',
                         2: '1-3-4-5-1-3-4-5-',
                         'pre': '1-3-4-5-1-3-4-5-',
                         3: '1345134513451345',
                     }),
            PadPart(program=90, channel=3, kinds=('intro', 'verse', 'pre', 'chorus', 'break', 'outro'), center=62,
                    volume=60),
            MelodyPart(program=81, channel=0, center=11, span=5, allow16=True, lift={'chorus': 1},
                       kinds=('verse', 'chorus', 'break'),
                       density={'verse': 0.6, 'chorus': 0.9, 'break': 0.45}, sync=0.3, max_steps=6,
                       volume=96, velocity=90, doubles=[(80, 1, -12, ('chorus',), 66, -20)]),
        ],
        chart_density=1.05,
        catalogue={'Difficulty': 3, 'Locked': True, 'Diamond': 150, 'Tag': 'hidden'},
    )


def pixel_rush():
    return SongSpec(
        id='pixel_rush', name='Pixel Rush', style='chiptune', bpm=172, meter='4/4', tonic=D, mode='minor',
        progressions={
            'a': ['1', '6', '7', '1'],
            'b': ['6', '7', '5', '1'],
            'c': ['4', '5', '6', '7'],
        },
        form=[('intro', 8, 'a', 1), ('verse', 16, 'a', 2), ('chorus', 16, 'b', 3), ('bridge', 8, 'c', 2),
              ('verse', 16, 'a', 2), ('solo', 8, 'c', 3), ('chorus', 16, 'b', 3), ('outro', 8, 'a', 2)],
        parts=[
            DrumPart(kit=24, volume=92, patterns={
                1: {KICK: 'x.......x.......', HAT: 'x.x.x.x.x.x.x.x.'},
                2: {KICK: 'x.......x.x.....', SNARE: '....x.......x...', HAT: 'x.x.x.x.x.x.x.x.'},
                3: {KICK: 'x.....x.x.x.....', SNARE: '....x.......x..x', HAT: 'x.x.x.x.x.x.x.x.'},
            }, fills={
                2: {SNARE: '............xxxx'},
                3: {SNARE: '........x.x.xxxx'},
            }),
            BassPart(program=38, channel=4, low=38, gate=0.6, patterns={
                1: 'R-.R-.R-R-.R-.R-',
                2: 'R.R.R.R.R.R.R.R.',
                3: 'R.8.R.8.R.8.R.8.',
            }),
            CompPart(program=80, channel=5, center=74, velocity=58, gate=0.6, name='Arp', pan=40, role='arp',
                     patterns={
                         1: '1-3-4-3-1-3-4-3-',
                         2: '1-3-4-5-1-3-4-5-',
                         3: '1345134513451345',
                     }),
            MelodyPart(program=80, channel=0, center=7, span=6, lift={'chorus': 1, 'solo': 2},
                       kinds=('verse', 'chorus', 'bridge', 'solo', 'outro'),
                       density={'verse': 0.85, 'chorus': 1.0, 'bridge': 0.7, 'solo': 1.05, 'outro': 0.8},
                       sync=0.25, max_steps=6, volume=100, velocity=92,
                       doubles=[(81, 1, -12, ('chorus', 'solo'), 56, -24)]),
        ],
        chart_density=1.1,
        catalogue={'Difficulty': 4, 'Locked': True, 'Diamond': 200, 'Tag': 'new', 'BallAlignmentDuration': 0.3},
    )


def all_songs():
    """In catalogue order."""
    return [sunny_side_up(), lanterns_on_the_lake(), carousel_waltz(), tin_soldier_parade(), mango_fiesta(),
            funky_pancakes(), gravel_road_anthem(), meadow_jig(), neon_skyline(), pixel_rush()]
