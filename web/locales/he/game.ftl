# קלבו דאשמיר בעברית.

ui-loading = טוען…
ui-play = שחקו
ui-arrow-keys-to-drive = חיצים לנהיגה · רווח לניטרו
ui-play-2 = משחק
ui-garage = מוסך
ui-how-to-play = איך משחקים
ui-options = הגדרות
ui-quit = יציאה
ui-continue-championship = המשך אליפות
ui-easy = קל
ui-abandon = לוותר
ui-championship-trophies =
    .aria-label = גביעי אליפות
ui-track-of-the-day = מסלול היום
ui-choose-a-track = בחרו מסלול
ui-back = חזרה
ui-difficulty = רמה
ui-medium = בינוני
ui-hard = קשה
ui-time-trial = נגד השעון
ui-championship = אליפות
ui-six-races = שישה מרוצים
ui-custom-track = מסלול משלך
ui-top-3-unlocks-the = שלושת הראשונים פותחים את המסלול הבא.<br>קשה יותר = בונוס מטבעות גדול יותר!
ui-top-speed = מהירות מרבית
ui-acceleration = תאוצה
ui-handling = אחיזה
ui-select = בחירה
ui-collect-coins-in-races = אספו מטבעות במרוצים וקנו מכוניות מהירות יותר.
ui-keyboard = מקלדת
ui-gamepad = בקר
ui-touch = מגע
ui-or = /
ui-accelerate = גז
ui-brake = בלם
ui-steer = היגוי
ui-nitro-boost = דחיפת ניטרו
ui-pause = השהיה
ui-race-3-laps-against = התחרו 3 הקפות מול 5 יריבים. תפסו <b>מטבעות</b> ו<b>בקבוקי ניטרו</b>, הישארו על הכביש ואל תתנגשו במכוניות אחרות.
ui-1st-place-2nd-3rd = מקום 1 = ★★★ · מקום 2 = ★★ · מקום 3 = ★
ui-pick-easy-medium-or = בחרו <b>קל</b>, <b>בינוני</b> או <b>קשה</b> במסך המסלולים. לכל רמה כוכבים משלה, ומרוצים קשים יותר נותנים בונוס מטבעות גדול יותר.
ui-got-it = הבנתי!
ui-sound-effects = אפקטים
ui-sound-effects-2 =
    .aria-label = אפקטים
ui-music = מוזיקה
ui-music-2 =
    .aria-label = מוזיקה
ui-reduced-motion = פחות תנועה
ui-reduced-motion-2 =
    .aria-label = פחות תנועה
ui-auto-accelerate = גז אוטומטי
ui-auto-accelerate-2 =
    .aria-label = גז אוטומטי
ui-controls = מקשים
ui-change = שינוי
ui-full-screen-f11 = מסך מלא <small>(F11)</small>
ui-toggle = החלפה
ui-reset-progress = איפוס התקדמות
ui-reset = איפוס
ui-export-progress = שמירת התקדמות
ui-import-progress = טעינת התקדמות
ui-replace = להחליף
ui-cancel = ביטול
ui-ok = אישור
ui-done = סיום
ui-reset-to-defaults = חזרה לברירת המחדל
ui-pick-a-key-or = בחרו מקש או כפתור, ואז לחצו על החדש.<br>Escape מבטל; הוא תמיד משהה וחוזר.
ui-got-a-friend-s = קיבלתם קוד מחבר?
ui-race-a-challenge = למרוץ אתגר
ui-three-laps-alone-against = שלוש הקפות לבד מול רוח ההקפה הטובה שלכם.<br>בנגד השעון אין מטבעות.
ui-player-1-s-car =
    .aria-label = המכונית של שחקן 1: הקודמת
ui-player-1-s-car-2 =
    .aria-label = המכונית של שחקן 1: הבאה
ui-player-2-s-car =
    .aria-label = המכונית של שחקן 2: הקודמת
ui-player-2-s-car-2 =
    .aria-label = המכונית של שחקן 2: הבאה
ui-track-the-one-before =
    .aria-label = מסלול: הקודם
ui-track-the-next =
    .aria-label = מסלול: הבא
ui-start = התחלה
ui-your-word = המילה שלך
ui-random = אקראי
ui-your-recent-tracks =
    .aria-label = המסלולים האחרונים שלך
ui-the-same-word-and = אותה מילה ואותן בחירות יוצרות את אותו כביש בכל מחשב. התחרו בו, או נהגו נגד השעון ושלחו לחבר את קוד ההקפה הטובה שלכם.
ui-copy-code = העתקת קוד
ui-race = מרוץ
ui-pause-button = II
    .title = השהיה
ui-paused = מושהה
ui-resume = המשך
ui-restart = מההתחלה
ui-main-menu = תפריט ראשי
ui-1st-place = מקום ראשון!
ui-position = מקום
ui-race-time = זמן המרוץ
ui-coins-collected = מטבעות שנאספו
ui-placement-bonus = בונוס מקום
ui-menu = תפריט
ui-retry = שוב
ui-next-track = המסלול הבא
ui-track-select = בחירת מסלול
ui-rematch = סיבוב נוסף
ui-copy-challenge-code = העתקת קוד אתגר
ui-race-your-best-lap = מול ההקפה הטובה שלך
ui-retry-the-challenge = שוב את האתגר
ui-standings = טבלה
ui-pos = מקום
ui-driver = נהג
ui-last-race = מרוץ אחרון
ui-points = נקודות
ui-move = שינוי
ui-quit-championship = פרישה מהאליפות
ui-next-race = המרוץ הבא
ui-podium = פודיום
ui-progress-could-not-be = לא ניתן היה לשמור את ההתקדמות
ui-turn-your-device-sideways = סובבו את המכשיר לרוחב בשביל התמונה המלאה!
ui-championship-under-way =
    .aria-label = אליפות בעיצומה
ui-difficulty-2 =
    .aria-label = רמה
ui-effects-volume =
    .aria-label = עוצמת האפקטים
ui-music-volume =
    .aria-label = עוצמת המוזיקה
ui-progress-file =
    .aria-label = קובץ התקדמות
ui-paste-a-challenge-code =
    .placeholder = הדביקו קוד אתגר (KD1-…)
ui-type-any-word =
    .placeholder = הקלידו מילה כלשהי
ui-the-track-from-above =
    .aria-label = המסלול ממעל
ui-challenge-code =
    .aria-label = קוד אתגר

place = { $rank }
hud-pos = מקום
hud-kmh = קמ״ש
hud-lap = הקפה { $lap }/{ $laps }
hud-lap-call = הקפה { $lap }
hud-final-lap = הקפה אחרונה!
hud-nitro-pickup = ניטרו!
hud-new-best-lap = שיא הקפה חדש!
hud-finish = סיום!
hud-go = צאו!
hud-off-road = חזרה לכביש!
hud-boost = טורבו!
hud-best-lap = הקפה הכי טובה
hud-time-trial = נגד השעון
hud-challenge = אתגר { $time }
hud-diff-easy = קל
hud-diff-medium = בינוני
hud-diff-hard = קשה
hud-nitro-key = ניטרו · { $key }
hud-nitro-tap = ניטרו · נגיעה
hud-nitro = ניטרו

diff-easy = קל
diff-medium = בינוני
diff-hard = קשה
# הסימן נשאר לפני המספר: המספר מבודד משמאל לימין (LRI … PDI).
plus = ⁦+{ $n }⁩
points = { $n ->
        [one] נקודה אחת
       *[other] { $n } נקודות
    }
screen-splash = קלבו דאשמיר
screen-menu = תפריט ראשי
screen-replay = שידור חוזר
screen-photo = מצב צילום
start-hint-touch = געו בכפתורים שעל המסך כדי לנהוג · ניטרו לדחיפה
start-hint-keys = { $keys } לנהיגה · { $nitro } לניטרו
said-lap = { $who }הקפה { $lap } מתוך { $laps }, מקום { place }

levels-best = הזמן הטוב: { $time }
levels-locked = סיימו בשלושת הראשונים ב{ $before } כדי לפתוח את { $track }
card-said = , מסלול { $n },{" "}
card-said-locked = , מסלול { $n }, נעול,{" "}
card-said-stars = , מסלול { $n }, { $stars } מתוך 3 כוכבים,{" "}

results-place = מקום { place }!
results-race-over = המרוץ נגמר
results-position = { place } מתוך { $of }
results-new-best = זמן שיא חדש ב{ $track }!
results-unlocked = מסלול חדש נפתח: { $track }!
results-no-stars = סיימו בשלושת הראשונים כדי לזכות בכוכבים!
results-champion = אלופי קלבו דאשמיר!
results-said = { $title }. מקום { place } מתוך { $of }, זמן { $time }. { $line }

garage-selected = נבחרה
garage-buy = לקנות ב־{ $price }
garage-need = חסרים { $n ->
        [one] מטבע אחד
       *[other] { $n } מטבעות
    }
garage-prev = המכונית הקודמת
garage-next = המכונית הבאה
garage-top-speed = מהירות מרבית

champ-continue = המשך אליפות: מרוץ { $race } מתוך { $races }
champ-sure = בטוח?
champ-loss-warning = הטבלה שלך תימחק
champ-sub-continue = המשך: מרוץ { $race } מתוך { $races }
champ-sub-locked = נעול
champ-sub-best = הכי טוב: { $trophy }
champ-said-season = העונה הנוכחית ברמה { $diff }.
champ-said-best = הכי טוב ברמה { $diff }: גביע { $trophy }.
champ-abandoned = האליפות בוטלה
champ-menu-diff = רמה: { $diff }
champ-no-trophy = עדיין אין
champ-locked = פתחו את כל ששת המסלולים ברמה { $diff }
champ-banner = אליפות · מרוץ { $race } מתוך { $races }
trophy-gold = זהב
trophy-silver = כסף
trophy-bronze = ארד
trophy-said-gold = זהב
trophy-said-silver = כסף
trophy-said-bronze = ארד
driver-you = את/ה
standings-up = עלייה של { $n }
standings-down = ירידה של { $n }
standings-same = ללא שינוי
standings-none-yet = עדיין אין
standings-sub-final = { $diff } · כל { $races } המרוצים נגמרו
standings-sub-first = { $diff } · { $races } מרוצים, אחד בכל מסלול · ראשון: { $track }
standings-sub-next = { $diff } · אחרי מרוץ { $race } מתוך { $races } · הבא: { $track }
standings-bump = { $name } הוביל/ה אחרי מרוץ { $race } ומעכשיו נוהג/ת קצת יותר חזק.
standings-no-season = אין אליפות פעילה
standings-final = הטבלה הסופית
standings-to-podium = לפודיום
standings-start-1 = התחלת מרוץ 1
standings-said-you = את/ה במקום { place } עם { $points ->
        [one] נקודה אחת
       *[other] { $points } נקודות
    }.
podium-place-said = מקום { place }:{" "}
podium-sub = אליפות { $diff }
podium-champion = אלופים!
podium-won-gold = גביע זהב! +{ $coins } מטבעות
podium-won-silver = גביע כסף! +{ $coins } מטבעות
podium-won-bronze = גביע ארד! +{ $coins } מטבעות
podium-best = השיא שלך ברמה { $diff }
podium-best-stays = השיא שלך ברמה { $diff } נשאר { $trophy }
podium-no-trophy = סיימת במקום { place }: הפעם בלי גביע
podium-top-three = שלושת הראשונים זוכים בגביע ובבונוס מטבעות

trial-best-lap = ההקפה הטובה: { $time } · { $car }
trial-best-lap-none = ההקפה הטובה: עדיין אין
trial-copy-said = העתקת קוד האתגר של ההקפה הטובה שלך ב{ $track }
trial-copied-track = הקוד של ההקפה שלך ב{ $track } הועתק! שלחו אותו לחבר.
trial-not-unlocked = עוד לא פתוח למרוצים · נגד השעון הזה לא שומר הקפה
tresults-best-mark = ★ הכי טובה
tresults-lap = הקפה { $lap }
tresults-total = סך הכול
tresults-locked = עוד לא פתוח למרוצים: הקפה כאן לא נשמרת.
tresults-too-long = ההקפה הייתה ארוכה מדי בשביל רוח.
tresults-new-best = שיא הקפה חדש! { $time } ניצח את { $before }
tresults-first-best = שיא ההקפה הראשון: { $time }
tresults-best-stays = שיא ההקפה נשאר { $time } ({ $gap })
tresults-challenge-beaten = {" "}· ניצחת את האתגר ב־{ $gap }!
tresults-challenge-stands = {" "}· האתגר עומד: { $gap }
tresults-record = שיא חדש!
tresults-no-lap = עדיין אין הקפה שמורה במסלול הזה.
tresults-copied = קוד האתגר הועתק! שלחו אותו לחבר.
copy-not-allowed = אי אפשר להעתיק כאן: לחצו Ctrl+C כדי להעתיק את הקוד המסומן.
code-empty = קודם הדביקו קוד אתגר.
code-not-code = אין בטקסט הזה קוד אתגר: קוד מתחיל ב־{ $a } או ב־{ $b }.
code-two = יש בטקסט הזה שני קודים שונים: הדביקו רק את זה שאתם רוצים.
code-version = קוד האתגר הזה מגרסה אחרת של המשחק (הגרסה הזו מתחרה בקודים שמתחילים ב־{ $a } או ב־{ $b }), אז אי אפשר להתחרות בו כאן.
code-damaged = קוד האתגר הזה פגום. העתיקו אותו שוב, בשלמותו, והדביקו כאן.
code-too-long = הטקסט הזה ארוך מדי בשביל קוד אתגר.
code-generator = קוד האתגר הזה הוא למסלול מגרסה חדשה יותר של המשחק: עדכנו את המשחק כדי להתחרות בו.

options-language = שפה
options-reset-done = בוצע!
export-failed = לא ניתן היה לשמור את קובץ ההתקדמות.
export-saved-to = ההתקדמות נשמרה ב־{ $where }
export-saved-as = ההתקדמות נשמרה בשם { $name } בהורדות שלך
import-not-ours = זה לא קובץ התקדמות של קלבו דאשמיר.
import-too-big = הקובץ הזה גדול מדי בשביל קובץ התקדמות.
import-too-much = בקובץ הזה יש יותר ממה שקובץ התקדמות יכול להכיל, אז אי אפשר לטעון אותו.
import-not-text = בקובץ הזה יש טקסט שבור (חצי תו), אז אי אפשר לטעון אותו.
import-empty = הקובץ הזה ריק.
import-holds = { $stars ->
        [one] כוכב אחד
       *[other] { $stars } כוכבים
    }, { $coins ->
        [one] מטבע אחד
       *[other] { $coins } מטבעות
    }, { $cars ->
        [one] מכונית אחת
       *[other] { $cars } מכוניות
    }
import-holds-laps = { import-holds }, הקפות שיא ב{ $laps ->
        [one] מסלול אחד
       *[other] { $laps } מסלולים
    }
import-question = להחליף בו את המטבעות, הכוכבים, המכוניות, זמני השיא והקפות השיא שלך? ההגדרות שלך נשארות.
import-ask = בקובץ הזה יש { $what }. { $question }
import-done = ההתקדמות נטענה.
import-cancelled = שום דבר לא השתנה.
pause-pad-lost = הבקר התנתק: חברו אותו שוב, או המשיכו עם בקר אחר.

## המילים שבמתג

toggle-on = פועל
toggle-off = כבוי

## הפעולות, ושמות המקשים והכפתורים

action-up = גז
action-down = בלם
action-left = שמאלה
action-right = ימינה
action-nitro = ניטרו
action-pause = הפסקה
key-space = רווח
key-enter = ENTER
key-backspace = BACKSPACE
key-caps = CAPS
key-none = אין
key-arrow-up = חץ למעלה
key-arrow-down = חץ למטה
key-arrow-left = חץ שמאלה
key-arrow-right = חץ ימינה
button-back = Back
button-start = Start
button-left-stick = לחיצה על הסטיק השמאלי
button-right-stick = לחיצה על הסטיק הימני
button-dpad-up = מקש כיוון למעלה
button-dpad-down = מקש כיוון למטה
button-dpad-left = מקש כיוון שמאלה
button-dpad-right = מקש כיוון ימינה
button-home = Home
button-other = כפתור { $n }
touch-nitro = ניטרו

## מקשים

controls-whose = של מי המקשים
controls-player-1 = שחקן 1
controls-player-2 = שחקן 2
controls-keyboard = מקלדת
controls-gamepad = בקר
controls-player-2-keys = המקשים של שחקן 2
controls-every-gamepad = כל הבקרים
controls-pause-and-esc = { $action } (וגם ESC)
controls-press-key = לחצו על מקש…
controls-press-button = לחצו על כפתור…
controls-slot-key = { $action }, מקש { $slot }: { $what }
controls-slot-key-2 = { $action }, מקש { $slot } של שחקן 2: { $what }
controls-slot-button = { $action }, כפתור בקר { $slot }: { $what }
controls-waiting = מחכה
controls-page-2 = המקשים של שחקן 2, לשניים על מקלדת אחת. במרוץ של שניים הם רק של שחקן 2.
controls-ask-key = { $action }: לחצו על המקש החדש. Escape מבטל.
controls-ask-button = { $action }: לחצו על הכפתור החדש בבקר. Escape מבטל.
controls-nothing-pressed = לא נלחץ כלום, שום דבר לא השתנה.
controls-defaults = כל המקשים והכפתורים חזרו להתחלה.
controls-cancelled = בוטל, שום דבר לא השתנה.
controls-own-job = ל־{ $key } יש תפקיד משלו. בחרו מקש אחר.
controls-that-key = המקש הזה
controls-needs-own-key = ל{ $action } צריך מקש משלו, שום דבר לא השתנה.
controls-needs-own-button = ל{ $action } צריך כפתור משלו, שום דבר לא השתנה.
controls-p1-needs = שחקן 1 צריך מקש ל{ $action } במרוץ של שניים, שום דבר לא השתנה.
controls-bound = { $action }: { $key }.
controls-swapped = { $key } היה של { $other }, שמקבל עכשיו את { $takes }.
controls-p1-left = במרוץ של שניים, המקשים של שחקן 2 לא משאירים לשחקן 1 מקש ל{ $action }.

## מסלול משלכם ומסלול היום

custom-title = מסלול משלכם
custom-theme = נוף
custom-length = אורך
custom-bends = פניות
custom-hills = גבעות
custom-theme-word = לפי המילה
custom-theme-meadow = אחו
custom-theme-beach = חוף
custom-theme-canyon = קניון
custom-theme-snow = שלג
custom-theme-autumn = סתיו
custom-theme-city = עיר
custom-length-short = קצר
custom-length-medium = בינוני
custom-length-long = ארוך
custom-twist-gentle = רגוע
custom-twist-twisty = מפותל
custom-twist-wild = פרוע
custom-hills-flat = שטוח
custom-hills-rolling = גלי
custom-hills-mountains = הרים
custom-recent = אחרונים
custom-none = כתבו מילה ויהיה מסלול
custom-any-word = כל מילה עד { $max } אותיות: אותה מילה עושה אותו כביש לכולם.
custom-best = זמן שיא { $time } · הקפה הכי טובה { $lap }
custom-lap-about = הקפה לוקחת בערך { $s } שניות · יריבים כמו ב{ $like }
day-title = מסלול היום
day-today = { $date }: אותו כביש לכולם היום.
day-recipe = אורך: { $length } · פניות: { $twist } · { $hills }
day-every-day = כביש חדש כל יום בחצות (UTC). שבעת הימים האחרונים שלכם שומרים את הזמנים וההקפות הכי טובים.
day-last-days = הימים האחרונים שלכם
day-not-raced = עוד לא נהגתם בו היום
day-card-said = מסלול היום: { $track }, { $best }

## שני שחקנים

couple-gamepad = בקר { $n }
couple-keyboard = מקלדת: { $steer }, ניטרו { $nitro }
couple-or = { $a } או { $b }
couple-not-joined = עוד לא הצטרף
couple-joined = שחקן { $n } הצטרף: { $device }.
couple-buy-more = קנו עוד מכוניות במוסך כדי לבחור אחרת.
couple-join-first = שחקן { $n }: קודם להצטרף.
cresults-tie = תיקו!
cresults-wins = { $who } ניצח!
cresults-tie-said = תיקו
cresults-wins-said = { $who } ניצח
cresults-player-said = { $who } מקום { place }, זמן { $time }
cresults-said = { $title }. { $players }. מרוץ של כמה שחקנים לא נותן מטבעות או כוכבים.

## טבלת השיאים ברשת, שידורים חוזרים ותמונות, מסך השחקנים

ui-2-4-players = 2-4 שחקנים
ui-2-4-players-needs = ל־2-4 שחקנים צריך מקלדת או שני בקרים
ui-board = שיאים
ui-board-of-the-day = שיאים
    .aria-label = שיאים של מסלול היום
ui-players = שחקנים
ui-leave-player-1 = יציאה
    .aria-label = יציאה, שחקן 1
ui-leave-player-2 = יציאה
    .aria-label = יציאה, שחקן 2
ui-leave-player-3 = יציאה
    .aria-label = יציאה, שחקן 3
ui-leave-player-4 = יציאה
    .aria-label = יציאה, שחקן 4
ui-player-3-s-car =
    .aria-label = המכונית של שחקן 3: הקודמת
ui-player-3-s-car-2 =
    .aria-label = המכונית של שחקן 3: הבאה
ui-player-4-s-car =
    .aria-label = המכונית של שחקן 4: הקודמת
ui-player-4-s-car-2 =
    .aria-label = המכונית של שחקן 4: הבאה
ui-two-to-four-players = שניים עד ארבעה שחקנים, כל אחד עם מה שהוא ינהג בו.<br>מרוץ של כמה שחקנים לא נותן מטבעות או כוכבים.
ui-top-10 = 10 הראשונים
ui-more = עוד
ui-race-that-lap = מרוץ: ההקפה הזאת כרוח, כמו קוד של חבר.<br>את ההקפה שלכם שולחים מהתוצאות של נגד השעון.
ui-photo = תמונה
ui-watch-replay = שידור חוזר
ui-a-race-of-several = מרוץ של כמה שחקנים לא נותן מטבעות או כוכבים.
ui-send-to-the-board = שליחה לטבלת השיאים
ui-your-name = השם שלך
ui-3-to-16-letters =
    .placeholder = 3 עד 16 אותיות
ui-send = שליחה
ui-replay-controls =
    .aria-label = פקדי השידור החוזר
ui-replay-timeline =
    .aria-label = ציר הזמן של השידור החוזר
ui-one-step-back =
    .aria-label = צעד אחד אחורה
ui-one-step-forward =
    .aria-label = צעד אחד קדימה
ui-speed =
    .aria-label = מהירות
ui-quarter-speed = רבע מהירות
ui-half-speed = חצי מהירות
ui-normal-speed = מהירות רגילה
ui-double-speed = מהירות כפולה
ui-four-times-speed = פי ארבעה מהר יותר
ui-hide = הסתרה
ui-exit = יציאה
ui-photo-mode =
    .aria-label = מצב צילום
ui-arrows-move-the-camera = חיצים: הזזת המצלמה · W / S: קדימה ואחורה · Enter: צילום · Esc: סיום
ui-take-picture = צילום
ui-arrows-w-s-move = חיצים / W S: הזזת המצלמה · Enter: צילום · Esc: סיום
ui-camera-left =
    .aria-label = מצלמה שמאלה
ui-camera-right =
    .aria-label = מצלמה ימינה
ui-camera-up =
    .aria-label = מצלמה למעלה
ui-camera-down =
    .aria-label = מצלמה למטה
ui-closer = קרוב יותר
ui-farther = רחוק יותר
ui-replays = שידורים חוזרים
ui-kept-replays =
    .aria-label = שידורים חוזרים שמורים
ui-import-a-replay = טעינת שידור חוזר
ui-online-board = טבלת שיאים ברשת
ui-online-board-s-address =
    .aria-label = הכתובת של טבלת השיאים ברשת

board-no-address = לא נבחרה טבלת שיאים: כתבו את הכתובת שלה בהגדרות → טבלת שיאים ברשת.
board-bad-address = כתובת של טבלת שיאים היא http:// או https:// ושם שרת, למשל http://127.0.0.1:8787/.
board-bad-name = שם הוא 3 עד 16 אותיות, ספרות, רווחים, - או _.
board-full = כבר { $n } מרוצים מחכים לטבלת השיאים: המרוץ הזה לא נשמר.
board-too-long = המרוץ הזה ארוך מדי כדי לחכות לטבלת השיאים.
board-race-said = מרוץ נגד הרוח של { $name }, מקום { $place }
board-downloading = ההקפה יורדת…
board-not-here = אי אפשר לנסוע שוב את ההקפה הזאת בגרסה הזאת של המשחק.
board-from-rank = ממקום { $place }
board-empty = עוד אין הקפות בטבלה הזאת: היו הראשונים!
board-day = מסלול היום · { $day } · { $track }
board-reading = קוראים את טבלת השיאים…
board-failed-waits = { $why } המרוץ שלכם מחכה לשליחה: הוא יישלח כשטבלת השיאים תענה.
board-waits = המרוץ שלכם מחכה לשליחה: הוא יישלח כשטבלת השיאים תענה.
board-you-none = שלחו הקפה מהתוצאות של נגד השעון כדי לראות כאן את המקום שלכם.
board-you-held = ההקפה שלכם מחכה לבדיקה של מנהל לפני שתקבל מקום.
board-you-rank = את/ה: מקום { $place }
client-offline = אי אפשר להגיע לטבלת השיאים כרגע.
client-server = יש בעיה בטבלת השיאים; נסו שוב אחר כך.
client-answer = טבלת השיאים ענתה משהו שהמשחק הזה לא מצליח לקרוא.
client-limit = יותר מדי בקשות: נסו שוב בעוד { $s } שניות.
client-refused = טבלת השיאים סירבה ({ $status }).
sync-held = נשלח: מנהל יבדוק את המרוץ הזה לפני שייכנס לטבלה.
sync-ranked = נשלח: ההקפה שלכם במקום { $place } בטבלת השיאים.
send-sent = נשלח לטבלת השיאים
send-waiting = מחכה לשליחה
send-what = כאן נשלחים המרוץ שלכם (כל לחיצה מההתחלה, המסלול והמכונית) והשם שלכם לטבלת השיאים בכתובת { $base }, שנוסעת אותו שוב ומראה לכולם את השם ואת ההקפה.
send-sending = שולחים…
send-waits = { $why } המרוץ שלכם מחכה ויישלח כשטבלת השיאים תענה.
options-board-own = טבלת השיאים של האתר הזה
options-board-none = אין: הקלידו כתובת
options-board-saved = נשמר.
options-board-saved-desktop = נשמר: חלון המשחק יגיע אליה מההפעלה הבאה שלו.
trial-board-said = שיאים ברשת: { $track }

replay-version = השידור החוזר הזה הוא מגרסה אחרת של המשחק: אי אפשר לצפות בו כאן.
replay-maker = השידור החוזר הזה הוא על מסלול שנבנה בגרסה אחרת של בונה המסלולים: אי אפשר לצפות בו כאן.
replay-damaged = השידור החוזר הזה פגום: זה לא מרוץ שהמשחק הקליט.
replay-misplayed = השידור החוזר הזה לא מתנגן כמו המרוץ שהוקלט, ולכן הוא לא מוצג.
replays-kind-race = מרוץ
replays-kind-champ = אליפות
replays-kind-trial = נגד השעון
replays-kind-shared = { $n } שחקנים
replays-kind-made = מסלול משלכם
replays-row = { $track } · { $kind } · { $date } · { place }
replays-none = עוד אין שידורים חוזרים: סיימו מרוץ והוא יישמר כאן.
replays-other-version = שידור חוזר מגרסה אחרת של המשחק
replays-watch = צפייה
replays-keep = שמירה
replays-unkeep = ביטול שמירה
replays-export = ייצוא
replays-watch-said = צפייה: { $what }
replays-keep-said = שמירה: { $what }
replays-unkeep-said = ביטול שמירה: { $what }
replays-export-said = ייצוא: { $what }
replays-kept-max = אפשר לשמור עד { $n } שידורים חוזרים: קודם בטלו שמירה של אחד.
replays-export-failed = לא הצלחנו לשמור את קובץ השידור החוזר.
replays-imported = השידור החוזר נטען: הוא ראשון ברשימה.
replays-saved-to = השידור החוזר נשמר ב־{ $where }
replays-saved-as = השידור החוזר נשמר בשם { $name } בהורדות שלך
replay-play = ניגון
replay-camera-behind = מאחור
replay-camera-high = מאחור ולמעלה
replay-camera-far = מאחור ורחוק
replay-camera-roadside = בצד הדרך
replay-camera-said = מצלמה: { $camera }
replay-following-said = עוקבים אחרי: { $who }
replay-what = { $track } · ×{ $speed }
replay-too-long = המרוץ הזה היה ארוך מדי כדי לשמור שידור חוזר.
picture-saved-to = התמונה נשמרה בשם { $where }
picture-failed-why = לא הצלחנו לשמור את התמונה: { $why }
picture-saved-as = התמונה נשמרה בשם { $name } בהורדות שלך
picture-failed = לא הצלחנו לשמור את התמונה.

couple-pad-1 = A בבקר
couple-pad-2 = A בבקר שני
couple-pad-3 = A בבקר שלישי
couple-pad-4 = A בבקר רביעי
couple-press-keys = לחצו { $keys } או { $pad }
couple-press-pad = לחצו { $pad }
couple-joined-in = שחקן { $n } הצטרף: { $device }. אתם { $in } שחקנים.
couple-all-in-more = אתם { $in } שחקנים: בחרו מכוניות, מסלול ואז התחלה, או חכו לעוד.
couple-all-in = אתם { $in } שחקנים: בחרו מכוניות, מסלול ואז התחלה.
couple-left = שחקן { $n } יצא. { $in ->
        [one] נשאר שחקן אחד
       *[other] נשארו { $in } שחקנים
    }.
couple-left-moved = שחקן { $n } יצא. השחקנים שאחריו עלו מקום אחד. { $in ->
        [one] נשאר שחקן אחד
       *[other] נשארו { $in } שחקנים
    }.
couple-two-need = קודם שני שחקנים צריכים להצטרף.
couple-made-track = { $title }: { $track }
custom-made-track = מסלול משלכם
custom-word-cut = מילה נספרת עד { $max } אותיות: השאר נשמט.
custom-from-above-climbs = { $track } מלמעלה, והעליות שלו: { $climbs }
custom-hills-said-flat = גבעות: שטוח
custom-hills-said-rolling = גבעות: גלי
custom-hills-said-mountains = הרים
custom-hills-said-flat-aloud = שטוח
custom-hills-said-rolling-aloud = גלי
custom-hills-said-mountains-aloud = הרים
