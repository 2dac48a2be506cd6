# Kelvo Dashmere: every word the player sees or hears read aloud, in English.
# Each catalog has the same messages with the same variables (tests/unit/i18n.test.js checks).
# Variables put into a sentence ($track, $name, $key ...) are names, codes or times as text.

## The page's own texts (index.html; data-l10n names the message)

ui-loading = Loading…
ui-play = PLAY
ui-arrow-keys-to-drive = Arrow keys to drive · Space for nitro
ui-play-2 = Play
ui-garage = Garage
ui-how-to-play = How to Play
ui-options = Options
ui-quit = Quit
ui-continue-championship = Continue Championship
ui-easy = Easy
ui-abandon = Abandon
ui-championship-trophies =
    .aria-label = Championship trophies
ui-track-of-the-day = Track of the Day
ui-choose-a-track = Choose a Track
ui-back = Back
ui-difficulty = Difficulty
ui-medium = Medium
ui-hard = Hard
ui-time-trial = Time Trial
ui-championship = Championship
ui-six-races = Six races
ui-custom-track = Custom Track
ui-top-3-unlocks-the = Top 3 unlocks the next track.<br>Harder = bigger coin bonus!
ui-top-speed = Top Speed
ui-acceleration = Acceleration
ui-handling = Handling
ui-select = Select
ui-collect-coins-in-races = Collect coins in races to buy faster cars.
ui-keyboard = Keyboard
ui-gamepad = Gamepad
ui-touch = Touch
ui-or = or
ui-accelerate = Accelerate
ui-brake = Brake
ui-steer = Steer
ui-nitro-boost = Nitro boost
ui-pause = Pause
ui-race-3-laps-against = Race 3 laps against 5 rivals. Grab <b class="gold">coins</b> and <b class="cyan">nitro bottles</b>, stay on the road and avoid bumping into other cars.
ui-1st-place-2nd-3rd = 1st place = ★★★ · 2nd = ★★ · 3rd = ★
ui-pick-easy-medium-or = Pick <b>Easy</b>, <b>Medium</b> or <b>Hard</b> on the track screen. Each difficulty has its own stars, and harder races pay a bigger coin bonus.
ui-got-it = Got it!
ui-sound-effects = Sound effects
ui-sound-effects-2 =
    .aria-label = Sound effects
ui-music = Music
ui-music-2 =
    .aria-label = Music
ui-reduced-motion = Reduced motion
ui-reduced-motion-2 =
    .aria-label = Reduced motion
ui-auto-accelerate = Auto-accelerate
ui-auto-accelerate-2 =
    .aria-label = Auto-accelerate
ui-controls = Controls
ui-change = Change
ui-full-screen-f11 = Full screen <small>(F11)</small>
ui-toggle = Toggle
ui-reset-progress = Reset progress
ui-reset = Reset
ui-export-progress = Export progress
ui-import-progress = Import progress
ui-replace = Replace
ui-cancel = Cancel
ui-ok = OK
ui-done = Done
ui-reset-to-defaults = Reset to defaults
ui-pick-a-key-or = Pick a key or button, then press the new one.<br>Escape cancels; it always pauses and goes back.
ui-got-a-friend-s = Got a friend's code?
ui-race-a-challenge = Race a challenge
ui-three-laps-alone-against = Three laps alone against the ghost of your best lap.<br>Coins are not paid in a time trial.
ui-player-1-s-car =
    .aria-label = Player 1's car: the one before
ui-player-1-s-car-2 =
    .aria-label = Player 1's car: the next
ui-player-2-s-car =
    .aria-label = Player 2's car: the one before
ui-player-2-s-car-2 =
    .aria-label = Player 2's car: the next
ui-track-the-one-before =
    .aria-label = Track: the one before
ui-track-the-next =
    .aria-label = Track: the next
ui-start = Start
ui-your-word = Your word
ui-random = Random
ui-your-recent-tracks =
    .aria-label = Your recent tracks
ui-the-same-word-and = The same word and choices make the same road on every machine. Race it, or drive a time trial and send a friend your best lap's code.
ui-copy-code = Copy code
ui-race = Race
ui-pause-button = II
    .title = Pause
ui-paused = Paused
ui-resume = Resume
ui-restart = Restart
ui-main-menu = Main Menu
ui-1st-place = 1st Place!
ui-position = Position
ui-race-time = Race time
ui-coins-collected = Coins collected
ui-placement-bonus = Placement bonus
ui-menu = Menu
ui-retry = Retry
ui-next-track = Next Track
ui-track-select = Track Select
ui-rematch = Rematch
ui-copy-challenge-code = Copy challenge code
ui-race-your-best-lap = Race your best lap
ui-retry-the-challenge = Retry the challenge
ui-standings = Standings
ui-pos = Pos
ui-driver = Driver
ui-last-race = Last race
ui-points = Points
ui-move = Move
ui-quit-championship = Quit Championship
ui-next-race = Next Race
ui-podium = Podium
ui-progress-could-not-be = Progress could not be saved
ui-turn-your-device-sideways = Turn your device sideways for the full view!
ui-championship-under-way =
    .aria-label = Championship under way
ui-difficulty-2 =
    .aria-label = Difficulty
ui-effects-volume =
    .aria-label = Effects volume
ui-music-volume =
    .aria-label = Music volume
ui-progress-file =
    .aria-label = Progress file
ui-paste-a-challenge-code =
    .placeholder = Paste a challenge code (KD1-…)
ui-type-any-word =
    .placeholder = Type any word
ui-the-track-from-above =
    .aria-label = The track from above
ui-challenge-code =
    .aria-label = Challenge code

## The head-up display drawn on the race (short, in capitals where the English is)

# A place in the race, 1st to 6th (also on the screens).
# $rank comes as an ordinal: its variants are the language's ordinal kinds (one, two, few, other in English).
place = { $rank ->
        [one] { $rank }st
        [two] { $rank }nd
        [few] { $rank }rd
       *[other] { $rank }th
    }
hud-pos = POS
hud-kmh = km/h
hud-lap = LAP { $lap }/{ $laps }
hud-lap-call = LAP { $lap }
hud-final-lap = FINAL LAP!
hud-nitro-pickup = NITRO!
hud-new-best-lap = NEW BEST LAP!
hud-finish = FINISH!
hud-go = GO!
hud-off-road = Get back on the road!
hud-boost = BOOST!
hud-best-lap = BEST LAP
hud-time-trial = TIME TRIAL
# $time is a lap time, as 0:31.42.
hud-challenge = CHALLENGE { $time }
hud-diff-easy = EASY
hud-diff-medium = MEDIUM
hud-diff-hard = HARD
# Under the nitro gauge: $key is the player's nitro key (SPACE, SHIFT ...).
hud-nitro-key = NITRO · { $key }
hud-nitro-tap = NITRO · TAP
hud-nitro = NITRO

## Words used across the screens

diff-easy = Easy
diff-medium = Medium
diff-hard = Hard
plus = +{ $n }
points = { $n ->
        [one] { $n } point
       *[other] { $n } points
    }
screen-splash = Kelvo Dashmere
screen-menu = Main menu
screen-replay = Replay
screen-photo = Photo mode
start-hint-touch = Tap the buttons on the screen to drive · NITRO for a boost
# $keys: the four driving keys, as "▲ ▼ ◀ ▶"; $nitro: the nitro key.
start-hint-keys = { $keys } to drive · { $nitro } for nitro
# Read aloud at each new lap; $who is "P1: " in a race of two, else empty.
said-lap = { $who }Lap { $lap } of { $laps }, { place } place

## Track screen and cards

levels-best = Best time: { $time }
levels-locked = Finish in the top 3 on { $before } to unlock { $track }
card-said = , track { $n },{" "}
card-said-locked = , track { $n }, locked,{" "}
card-said-stars = , track { $n }, { $stars } of 3 stars,{" "}

## Results

results-place = { place } Place!
results-race-over = Race Over
results-position = { place } of { $of }
results-new-best = New best time on { $track }!
results-unlocked = New track unlocked: { $track }!
results-no-stars = Finish in the top 3 to earn stars!
results-champion = Champion of Kelvo Dashmere!
results-said = { $title }. { place } of { $of }, time { $time }. { $line }

## Garage

garage-selected = Selected
garage-buy = Buy { $price }
garage-need = Need { $n } more { $n ->
        [one] coin
       *[other] coins
    }
garage-prev = Previous car
garage-next = Next car
garage-top-speed = Top speed

## Championship

champ-continue = Continue Championship: race { $race } of { $races }
champ-sure = Sure?
champ-loss-warning = Your standings will be lost
champ-sub-continue = Continue: race { $race } of { $races }
champ-sub-locked = Locked
champ-sub-best = Best: { $trophy }
champ-said-season = The season under way is on { $diff }.
champ-said-best = Best on { $diff }: { $trophy } trophy.
champ-abandoned = Championship abandoned
champ-menu-diff = Difficulty: { $diff }
champ-no-trophy = None yet
champ-locked = Unlock all six tracks on { $diff }
champ-banner = Championship · Race { $race } of { $races }
trophy-gold = Gold
trophy-silver = Silver
trophy-bronze = Bronze
trophy-said-gold = gold
trophy-said-silver = silver
trophy-said-bronze = bronze
driver-you = You
standings-up = up { $n }
standings-down = down { $n }
standings-same = no change
standings-none-yet = none yet
standings-sub-final = { $diff } · all { $races } races run
standings-sub-first = { $diff } · { $races } races, one on each track · first: { $track }
standings-sub-next = { $diff } · after race { $race } of { $races } · next: { $track }
standings-bump = { $name } led after race { $race } and drives a little harder from now on.
standings-no-season = No championship under way
standings-final = Final Standings
standings-to-podium = To the Podium
standings-start-1 = Start Race 1
standings-said-you = You are { place } with { $points ->
        [one] { $points } point
       *[other] { $points } points
    }.
podium-place-said = { place }:{" "}
podium-sub = { $diff } Championship
podium-champion = Champion!
podium-won-gold = Gold trophy! +{ $coins } coins
podium-won-silver = Silver trophy! +{ $coins } coins
podium-won-bronze = Bronze trophy! +{ $coins } coins
podium-best = Your best on { $diff }
podium-best-stays = Your best on { $diff } stays { $trophy }
podium-no-trophy = You finished { place }: no trophy this time
podium-top-three = The top three win a trophy and a coin bonus

## Time trial

trial-best-lap = Best lap: { $time } · { $car }
trial-best-lap-none = Best lap: none yet
trial-copy-said = Copy the challenge code of your best lap on { $track }
trial-copied-track = Code of your { $track } lap copied! Send it to a friend.
trial-not-unlocked = Not unlocked for races yet · this trial keeps no lap
tresults-best-mark = ★ best
tresults-lap = Lap { $lap }
tresults-total = Total
tresults-locked = Not unlocked for races yet: a lap here is not kept.
tresults-too-long = That lap was too long to keep as a ghost.
tresults-new-best = New best lap! { $time } beats { $before }
tresults-first-best = First best lap set: { $time }
tresults-best-stays = Best lap stays { $time } ({ $gap })
tresults-challenge-beaten = {" "}· Challenge beaten by { $gap }!
tresults-challenge-stands = {" "}· The challenge stands: { $gap }
tresults-record = New Record!
tresults-no-lap = No lap kept on this track yet.
tresults-copied = Challenge code copied! Send it to a friend.
copy-not-allowed = Copying is not allowed here: press Ctrl+C to copy the selected code.
# $a and $b are the two ways a code starts, KD1- and KD11-.
code-empty = Paste a challenge code first.
code-not-code = That text holds no challenge code: a code starts with { $a } or { $b }.
code-two = That text holds two different challenge codes: paste just the one you want to race.
code-version = That challenge code is from another version of the game (this one races codes that start with { $a } or { $b }), so it cannot be raced here.
code-damaged = That challenge code is damaged. Copy it again, whole, and paste it here.
code-too-long = That text is far too long to be a challenge code.
code-generator = That challenge code is for a track made by a newer version of the game: update the game to race it.

## Options, the progress file and the pause menu

options-language = Language
options-reset-done = Done!
export-failed = The progress file could not be saved.
export-saved-to = Progress saved to { $where }
export-saved-as = Progress saved as { $name } with your downloads
import-not-ours = That file is not a Kelvo Dashmere progress file.
import-too-big = That file is far too big to be a progress file.
import-too-much = That file holds more than a progress file can, so it cannot be imported.
import-not-text = That file holds broken text (half of a character), so it cannot be imported.
import-empty = That file is empty.
import-holds = { $stars ->
        [one] { $stars } star
       *[other] { $stars } stars
    }, { $coins ->
        [one] { $coins } coin
       *[other] { $coins } coins
    }, { $cars ->
        [one] { $cars } car
       *[other] { $cars } cars
    }
import-holds-laps = { import-holds }, best laps on { $laps ->
        [one] { $laps } track
       *[other] { $laps } tracks
    }
import-question = Replace your coins, stars, cars, best times and best laps with it? Your settings stay.
import-ask = This file holds { $what }. { $question }
import-done = Progress imported.
import-cancelled = Nothing was changed.
pause-pad-lost = Controller disconnected: plug it back in, or carry on with another.

## The switches' two words (drawn in the switch)

toggle-on = ON
toggle-off = OFF

## The actions a player binds, and the keys' and buttons' names

action-up = Accelerate
action-down = Brake
action-left = Steer left
action-right = Steer right
action-nitro = Nitro
action-pause = Pause
# The words on a few key caps; the letters and signs stay as they are.
key-space = SPACE
key-enter = ENTER
key-backspace = BACKSPACE
key-caps = CAPS
# Read aloud for a key or button.
key-none = none
key-arrow-up = Up arrow
key-arrow-down = Down arrow
key-arrow-left = Left arrow
key-arrow-right = Right arrow
button-back = Back
button-start = Start
button-left-stick = left stick press
button-right-stick = right stick press
button-dpad-up = d-pad up
button-dpad-down = d-pad down
button-dpad-left = d-pad left
button-dpad-right = d-pad right
button-home = Home
button-other = button { $n }
touch-nitro = NITRO

## Controls

controls-whose = Whose keys
controls-player-1 = Player 1
controls-player-2 = Player 2
controls-keyboard = Keyboard
controls-gamepad = Gamepad
controls-player-2-keys = Player 2 keys
controls-every-gamepad = Every gamepad
controls-pause-and-esc = { $action } (and ESC)
controls-press-key = Press a key…
controls-press-button = Press a button…
# Read aloud for each slot; $slot is 1 or 2, $what the key or button or "waiting".
controls-slot-key = { $action }, key { $slot }: { $what }
controls-slot-key-2 = { $action }, player 2 key { $slot }: { $what }
controls-slot-button = { $action }, pad button { $slot }: { $what }
controls-waiting = waiting
controls-page-2 = Player 2's keys, for two players on one keyboard. In a two-player race they are player 2's alone.
controls-ask-key = { $action }: press the new key. Escape cancels.
controls-ask-button = { $action }: press the new pad button. Escape cancels.
controls-nothing-pressed = Nothing was pressed; nothing changed.
controls-defaults = Keys and buttons are back to the defaults.
controls-cancelled = Cancelled; nothing changed.
controls-own-job = { $key } keeps its own job; pick another key.
controls-that-key = THAT KEY
controls-needs-own-key = { $action } needs a key of its own; nothing changed.
controls-needs-own-button = { $action } needs a button of its own; nothing changed.
controls-p1-needs = Player 1 needs a key for { $action } in a two-player race; nothing changed.
controls-bound = { $action }: { $key }.
controls-swapped = { $key } was { $other }'s, which now takes { $takes }.
controls-p1-left = In a two-player race player 2's keys leave player 1 none for { $action }.

## Custom Track and the Track of the Day

custom-title = Custom Track
custom-theme = Theme
custom-length = Length
custom-bends = Bends
custom-hills = Hills
custom-theme-word = From the word
custom-theme-meadow = Meadow
custom-theme-beach = Beach
custom-theme-canyon = Canyon
custom-theme-snow = Snow
custom-theme-autumn = Autumn
custom-theme-city = City
custom-length-short = Short
custom-length-medium = Medium
custom-length-long = Long
custom-twist-gentle = Gentle
custom-twist-twisty = Twisty
custom-twist-wild = Wild
custom-hills-flat = Flat
custom-hills-rolling = Rolling
custom-hills-mountains = Mountains
custom-recent = Recent
custom-none = Type a word to make a track
custom-any-word = Any word up to { $max } letters: the same word makes the same road for everyone.
# $time and $lap are times as 0:31.42, or --:-- for none.
custom-best = Best time { $time } · Best lap { $lap }
custom-lap-about = A lap takes about { $s } s · rivals as on { $like }
day-title = Track of the Day
day-today = { $date }: the same road for everyone today.
day-recipe = { $length } length · { $twist } bends · { $hills }
day-every-day = A new road every day at midnight UTC. Your last seven days keep their best times and laps.
day-last-days = Your last days
day-not-raced = Not raced yet today
day-card-said = Track of the Day: { $track }, { $best }

## Two players

couple-gamepad = Gamepad { $n }
couple-keyboard = Keyboard: { $steer }, nitro { $nitro }
couple-or = { $a } or { $b }
couple-not-joined = Not joined yet
couple-joined = Player { $n } joined: { $device }.
couple-buy-more = Buy more cars in the Garage to choose another.
couple-join-first = Player { $n }: join first.
cresults-tie = A Tie!
cresults-wins = { $who } Wins!
cresults-tie-said = A Tie
cresults-wins-said = { $who } Wins
cresults-player-said = { $who } { place }, time { $time }
cresults-said = { $title }. { $players }. A race of several players pays no coins or stars.

## The online board, replays and photos, and the players' screen

ui-2-4-players = 2-4 Players
ui-2-4-players-needs = 2-4 Players needs a keyboard or two pads
ui-board = Board
ui-board-of-the-day = Board
    .aria-label = Board of the Track of the Day
ui-players = Players
ui-leave-player-1 = Leave
    .aria-label = Leave, player 1
ui-leave-player-2 = Leave
    .aria-label = Leave, player 2
ui-leave-player-3 = Leave
    .aria-label = Leave, player 3
ui-leave-player-4 = Leave
    .aria-label = Leave, player 4
ui-player-3-s-car =
    .aria-label = Player 3's car: the one before
ui-player-3-s-car-2 =
    .aria-label = Player 3's car: the next
ui-player-4-s-car =
    .aria-label = Player 4's car: the one before
ui-player-4-s-car-2 =
    .aria-label = Player 4's car: the next
ui-two-to-four-players = Two to four players, each with what they will drive with.<br>A race of several players pays no coins or stars.
ui-top-10 = Top 10
ui-more = More
ui-race-that-lap = Race: that lap as a ghost, as a friend's code is raced.<br>Send your own from a time trial's results.
ui-photo = Photo
ui-watch-replay = Watch Replay
ui-a-race-of-several = A race of several players pays no coins or stars.
ui-send-to-the-board = Send to the board
ui-your-name = Your name
ui-3-to-16-letters =
    .placeholder = 3 to 16 letters
ui-send = Send
ui-replay-controls =
    .aria-label = Replay controls
ui-replay-timeline =
    .aria-label = Replay timeline
ui-one-step-back =
    .aria-label = One step back
ui-one-step-forward =
    .aria-label = One step forward
ui-speed =
    .aria-label = Speed
ui-quarter-speed = Quarter speed
ui-half-speed = Half speed
ui-normal-speed = Normal speed
ui-double-speed = Double speed
ui-four-times-speed = Four times speed
ui-hide = Hide
ui-exit = Exit
ui-photo-mode =
    .aria-label = Photo mode
ui-arrows-move-the-camera = Arrows: move the camera · W / S: back and forth · Enter: take the picture · Esc: done
ui-take-picture = Take Picture
ui-arrows-w-s-move = Arrows / W S: move the camera · Enter: take the picture · Esc: done
ui-camera-left =
    .aria-label = Camera left
ui-camera-right =
    .aria-label = Camera right
ui-camera-up =
    .aria-label = Camera up
ui-camera-down =
    .aria-label = Camera down
ui-closer = Closer
ui-farther = Farther
ui-replays = Replays
ui-kept-replays =
    .aria-label = Kept replays
ui-import-a-replay = Import a replay
ui-online-board = Online board
ui-online-board-s-address =
    .aria-label = Online board's address

# The board's own refusals are shown in the board's words; these are the game's.
board-no-address = No board is set: choose its address under Options → Online board.
board-bad-address = A board's address is http:// or https:// and a host, such as http://127.0.0.1:8787/.
board-bad-name = A name is 3 to 16 letters, digits, spaces, - or _.
board-full = { $n } runs already wait for the board: this one is not kept.
board-too-long = This run is too long to keep waiting for the board.
# $name is a player's name as the board has it; $place a rank on the board.
board-race-said = Race the ghost of { $name }, rank { $place }
board-downloading = Downloading that lap…
board-not-here = That lap does not replay in this version of the game.
board-from-rank = From rank { $place }
board-empty = No laps on this board yet: be the first!
# $day is the day as YYYY-MM-DD (the board's own name for it).
board-day = Track of the Day · { $day } · { $track }
board-reading = Reading the board…
# $why is what went wrong, a sentence of its own.
board-failed-waits = { $why } Your run waits to be sent: it goes when the board answers.
board-waits = Your run waits to be sent: it goes when the board answers.
board-you-none = Send a time trial lap from its results to see your rank here.
board-you-held = Your lap is held for a moderator before it is ranked.
board-you-rank = You: rank { $place }
client-offline = The board cannot be reached right now.
client-server = The board is having trouble; try again later.
client-answer = The board sent an answer this game cannot read.
# $s is a number of seconds.
client-limit = Too many requests: try again in { $s } s.
# $status is the answer's HTTP status, as 404.
client-refused = The board refused this ({ $status }).
sync-held = Sent: the board holds this run for a moderator before ranking it.
sync-ranked = Sent: your lap is ranked { $place } on the board.
send-sent = Sent to the board
send-waiting = Waiting to send
# $base is the board's address, as http://127.0.0.1:8787/.
send-what = This sends your run (every key of it from the start, the track and the car) and your name to the board at { $base }, which replays it and shows the name and the lap to everyone.
send-sending = Sending…
send-waits = { $why } Your run waits and goes when the board answers.
options-board-own = This site's board
options-board-none = None: type its address
options-board-saved = Saved.
options-board-saved-desktop = Saved: the desktop window reaches it from its next start.
trial-board-said = The online board of { $track }

replay-version = This replay comes from another version of the game: it cannot be played here.
replay-maker = This replay is on a track made by another version of the track maker: it cannot be played here.
replay-damaged = This replay is damaged: it is not a race the game recorded.
replay-misplayed = This replay does not play back to the race it recorded, so it is not shown.
replays-kind-race = Race
replays-kind-champ = Championship
replays-kind-trial = Time Trial
replays-kind-shared = { $n } Players
replays-kind-made = Made Track
# A kept replay's line: $kind is one of the kinds above, $date the day and hour it was raced.
replays-row = { $track } · { $kind } · { $date } · { place }
replays-none = No replays yet: finish a race and it is kept here.
replays-other-version = A replay from another version of the game
replays-watch = Watch
replays-keep = Keep
replays-unkeep = Unkeep
replays-export = Export
# $what is the replay's line, as above.
replays-watch-said = Watch { $what }
replays-keep-said = Keep { $what }
replays-unkeep-said = Unkeep { $what }
replays-export-said = Export { $what }
replays-kept-max = At most { $n } replays are kept: unkeep one first.
replays-export-failed = The replay file could not be saved.
replays-imported = Replay imported: it is first in the list.
replays-saved-to = Replay saved to { $where }
replays-saved-as = Replay saved as { $name } with your downloads
replay-play = Play
replay-camera-behind = Behind
replay-camera-high = High Behind
replay-camera-far = Far Behind
replay-camera-roadside = Roadside
replay-camera-said = Camera: { $camera }
# $who is a player's mark (P1), "You" or a rival's name.
replay-following-said = Following: { $who }
# $speed is how fast the replay plays: 0.25, 0.5, 1, 2 or 4.
replay-what = { $track } · { $speed }×
replay-too-long = This race was too long to keep a replay.
picture-saved-to = Picture saved as { $where }
picture-failed-why = The picture could not be saved: { $why }
picture-saved-as = Picture saved as { $name } with your downloads
picture-failed = The picture could not be saved.

# How a free seat is joined: $keys as "W or L-SHIFT" (one or two of them), $pad one of couple-pad-1 to 4.
couple-pad-1 = A on a gamepad
couple-pad-2 = A on a second gamepad
couple-pad-3 = A on a third gamepad
couple-pad-4 = A on a fourth gamepad
couple-press-keys = Press { $keys }, or { $pad }
couple-press-pad = Press { $pad }
# $n is the player's number; $in how many players are in (two or more).
couple-joined-in = Player { $n } joined: { $device }. { $in } players are in.
couple-all-in-more = { $in } players are in: pick your cars, a track and Start, or wait for more.
couple-all-in = { $in } players are in: pick your cars, a track and Start.
couple-left = Player { $n } left. { $in ->
        [one] One player is
       *[other] { $in } players are
    } in.
couple-left-moved = Player { $n } left. The players after moved up a seat. { $in ->
        [one] One player is
       *[other] { $in } players are
    } in.
couple-two-need = Two players need to join first.
# $title is "Made track" or "Track of the Day".
couple-made-track = { $title }: { $track }
custom-made-track = Made track
custom-word-cut = A word counts { $max } letters: the rest was left out.
# $climbs is one of the custom-hills-said-…-aloud texts.
custom-from-above-climbs = { $track } from above, and its climbs: { $climbs }
# The hills in the day's line (day-recipe), and read aloud after the map.
custom-hills-said-flat = Flat road
custom-hills-said-rolling = Rolling hills
custom-hills-said-mountains = Mountains
custom-hills-said-flat-aloud = flat road
custom-hills-said-rolling-aloud = rolling hills
custom-hills-said-mountains-aloud = mountains
