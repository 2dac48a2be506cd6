# Kelvo Dashmere en français.

## Les textes de la page

ui-loading = Chargement…
ui-play = JOUER
ui-arrow-keys-to-drive = Flèches pour conduire · Espace pour le nitro
ui-play-2 = Jouer
ui-garage = Garage
ui-how-to-play = Comment jouer
ui-options = Options
ui-quit = Quitter
ui-continue-championship = Reprendre le championnat
ui-easy = Facile
ui-abandon = Abandonner
ui-championship-trophies =
    .aria-label = Coupes du championnat
ui-track-of-the-day = Circuit du jour
ui-choose-a-track = Choisis un circuit
ui-back = Retour
ui-difficulty = Niveau
ui-medium = Moyen
ui-hard = Difficile
ui-time-trial = Chrono
ui-championship = Championnat
ui-six-races = Six courses
ui-custom-track = Ton circuit
ui-top-3-unlocks-the = Top 3 : le circuit suivant s'ouvre.<br>Plus dur = plus de pièces !
ui-top-speed = Vitesse max
ui-acceleration = Accélération
ui-handling = Tenue de route
ui-select = Choisir
ui-collect-coins-in-races = Ramasse des pièces pendant les courses pour acheter des voitures plus rapides.
ui-keyboard = Clavier
ui-gamepad = Manette
ui-touch = Tactile
ui-or = /
ui-accelerate = Accélérer
ui-brake = Freiner
ui-steer = Tourner
ui-nitro-boost = Coup de nitro
ui-pause = Pause
ui-race-3-laps-against = Fais 3 tours contre 5 adversaires. Attrape des <b class="gold">pièces</b> et du <b class="cyan">nitro</b>, reste sur la route et ne cogne personne.
ui-1st-place-2nd-3rd = 1er = ★★★ · 2e = ★★ · 3e = ★
ui-pick-easy-medium-or = Choisis <b>Facile</b>, <b>Moyen</b> ou <b>Difficile</b> avec les circuits. Chaque niveau a ses étoiles, et les plus durs rapportent plus de pièces.
ui-got-it = Compris !
ui-sound-effects = Bruitages
ui-sound-effects-2 =
    .aria-label = Bruitages
ui-music = Musique
ui-music-2 =
    .aria-label = Musique
ui-reduced-motion = Moins d'animations
ui-reduced-motion-2 =
    .aria-label = Moins d'animations
ui-auto-accelerate = Accélérer tout seul
ui-auto-accelerate-2 =
    .aria-label = Accélérer tout seul
ui-controls = Commandes
ui-change = Changer
ui-full-screen-f11 = Plein écran <small>(F11)</small>
ui-toggle = Basculer
ui-reset-progress = Tout effacer
ui-reset = Effacer
ui-export-progress = Sauver la partie
ui-import-progress = Charger une partie
ui-replace = Remplacer
ui-cancel = Annuler
ui-ok = OK
ui-done = Terminé
ui-reset-to-defaults = Comme au début
ui-pick-a-key-or = Choisis une touche ou un bouton, puis appuie sur le nouveau.<br>Échap annule ; elle met toujours en pause et revient en arrière.
ui-got-a-friend-s = Un code d'un copain ?
ui-race-a-challenge = Relever un défi
ui-three-laps-alone-against = Trois tours tout seul contre le fantôme de ton meilleur tour.<br>Le contre-la-montre ne rapporte pas de pièces.
ui-player-1-s-car =
    .aria-label = Voiture du joueur 1 : la précédente
ui-player-1-s-car-2 =
    .aria-label = Voiture du joueur 1 : la suivante
ui-player-2-s-car =
    .aria-label = Voiture du joueur 2 : la précédente
ui-player-2-s-car-2 =
    .aria-label = Voiture du joueur 2 : la suivante
ui-track-the-one-before =
    .aria-label = Circuit : le précédent
ui-track-the-next =
    .aria-label = Circuit : le suivant
ui-start = Départ
ui-your-word = Ton mot
ui-random = Au hasard
ui-your-recent-tracks =
    .aria-label = Tes derniers circuits
ui-the-same-word-and = Le même mot et les mêmes choix donnent la même route sur toutes les machines. Fais-y une course, ou un contre-la-montre, et envoie à un copain le code de ton meilleur tour.
ui-copy-code = Copier le code
ui-race = Courir
ui-pause-button = II
    .title = Pause
ui-paused = Pause
ui-resume = Reprendre
ui-restart = Recommencer
ui-main-menu = Menu principal
ui-1st-place = 1re place !
ui-position = Place
ui-race-time = Temps
ui-coins-collected = Pièces ramassées
ui-placement-bonus = Bonus de place
ui-menu = Menu
ui-retry = Rejouer
ui-next-track = Circuit suivant
ui-track-select = Circuits
ui-rematch = Revanche
ui-copy-challenge-code = Copier le code du défi
ui-race-your-best-lap = Contre ton meilleur tour
ui-retry-the-challenge = Retenter le défi
ui-standings = Classement
ui-pos = Pl.
ui-driver = Pilote
ui-last-race = Dernière
ui-points = Points
ui-move = Écart
ui-quit-championship = Quitter le championnat
ui-next-race = Course suivante
ui-podium = Podium
ui-progress-could-not-be = La partie n'a pas pu être sauvée
ui-turn-your-device-sideways = Tourne ton appareil pour tout voir !
ui-championship-under-way =
    .aria-label = Championnat en cours
ui-difficulty-2 =
    .aria-label = Difficulté
ui-effects-volume =
    .aria-label = Volume des bruitages
ui-music-volume =
    .aria-label = Volume de la musique
ui-progress-file =
    .aria-label = Fichier de partie
ui-paste-a-challenge-code =
    .placeholder = Colle un code de défi (KD1-…)
ui-type-any-word =
    .placeholder = Tape un mot
ui-the-track-from-above =
    .aria-label = Le circuit vu d'en haut
ui-challenge-code =
    .aria-label = Code du défi

## Ce qui s'affiche sur la course

place = { $rank ->
        [one] { $rank }er
       *[other] { $rank }e
    }
hud-pos = PLACE
hud-kmh = km/h
hud-lap = TOUR { $lap }/{ $laps }
hud-lap-call = TOUR { $lap }
hud-final-lap = DERNIER TOUR !
hud-nitro-pickup = NITRO !
hud-new-best-lap = MEILLEUR TOUR !
hud-finish = ARRIVÉE !
hud-go = PARTEZ !
hud-off-road = Reviens sur la route !
hud-boost = TURBO !
hud-best-lap = MEILLEUR TOUR
hud-time-trial = CHRONO
hud-challenge = DÉFI { $time }
hud-diff-easy = FACILE
hud-diff-medium = MOYEN
hud-diff-hard = DIFFICILE
hud-nitro-key = NITRO · { $key }
hud-nitro-tap = NITRO · TOUCHE
hud-nitro = NITRO

## Les mots de tous les écrans

diff-easy = Facile
diff-medium = Moyen
diff-hard = Difficile
plus = +{ $n }
points = { $n ->
        [one] { $n } point
       *[other] { $n } points
    }
screen-splash = Kelvo Dashmere
screen-menu = Menu principal
screen-replay = Ralenti
screen-photo = Mode photo
start-hint-touch = Touche les boutons à l'écran pour conduire · NITRO pour un coup de turbo
start-hint-keys = { $keys } pour conduire · { $nitro } pour le nitro
said-lap = { $who }Tour { $lap } sur { $laps }, { place }

## Les circuits et leurs cartes

levels-best = Meilleur temps : { $time }
levels-locked = Finis dans les 3 premiers sur { $before } pour débloquer { $track }
card-said = , circuit { $n },{" "}
card-said-locked = , circuit { $n }, verrouillé,{" "}
card-said-stars = , circuit { $n }, { $stars } étoiles sur 3,{" "}

## Les résultats

results-place = Tu es { place } !
results-race-over = Course terminée
results-position = { place } sur { $of }
results-new-best = Nouveau record sur { $track } !
results-unlocked = Nouveau circuit débloqué : { $track } !
results-no-stars = Finis dans les 3 premiers pour gagner des étoiles !
results-champion = Champion de Kelvo Dashmere !
results-said = { $title }. { place } sur { $of }, temps { $time }. { $line }

## Le garage

garage-selected = Choisie
garage-buy = Acheter { $price }
garage-need = Encore { $n ->
        [one] { $n } pièce
       *[other] { $n } pièces
    }
garage-prev = Voiture précédente
garage-next = Voiture suivante
garage-top-speed = Vitesse max

## Le championnat

champ-continue = Reprendre le championnat : course { $race } sur { $races }
champ-sure = Sûr ?
champ-loss-warning = Ton classement sera perdu
champ-sub-continue = Reprendre : course { $race } sur { $races }
champ-sub-locked = Verrouillé
champ-sub-best = Record : { $trophy }
champ-said-season = La saison en cours est en { $diff }.
champ-said-best = Meilleur résultat en { $diff } : coupe { $trophy }.
champ-abandoned = Championnat abandonné
champ-menu-diff = Difficulté : { $diff }
champ-no-trophy = Pas encore
champ-locked = Débloque les six circuits en { $diff }
champ-banner = Championnat · Course { $race } sur { $races }
trophy-gold = Or
trophy-silver = Argent
trophy-bronze = Bronze
trophy-said-gold = d'or
trophy-said-silver = d'argent
trophy-said-bronze = de bronze
driver-you = Toi
standings-up = monte de { $n }
standings-down = descend de { $n }
standings-same = pas de changement
standings-none-yet = pas encore
standings-sub-final = { $diff } · les { $races } courses sont finies
standings-sub-first = { $diff } · { $races } courses, une sur chaque circuit · la première : { $track }
standings-sub-next = { $diff } · après la course { $race } sur { $races } · la suivante : { $track }
standings-bump = { $name } menait après la course { $race } et conduit un peu plus fort à partir de maintenant.
standings-no-season = Aucun championnat en cours
standings-final = Classement final
standings-to-podium = Au podium
standings-start-1 = Lancer la course 1
standings-said-you = Tu es { place } avec { $points ->
        [one] { $points } point
       *[other] { $points } points
    }.
podium-place-said = { place } :{" "}
podium-sub = Championnat { $diff }
podium-champion = Champion !
podium-won-gold = Coupe d'or ! +{ $coins } pièces
podium-won-silver = Coupe d'argent ! +{ $coins } pièces
podium-won-bronze = Coupe de bronze ! +{ $coins } pièces
podium-best = Ton record en { $diff }
podium-best-stays = Ton record en { $diff } reste { $trophy }
podium-no-trophy = Tu as fini { place } : pas de coupe cette fois
podium-top-three = Les trois premiers gagnent une coupe et des pièces en bonus

## Le contre-la-montre

trial-best-lap = Meilleur tour : { $time } · { $car }
trial-best-lap-none = Meilleur tour : pas encore
trial-copy-said = Copier le code de défi de ton meilleur tour sur { $track }
trial-copied-track = Code de ton tour sur { $track } copié ! Envoie-le à un copain.
trial-not-unlocked = Pas encore débloqué pour les courses · ce contre-la-montre ne garde pas de tour
tresults-best-mark = ★ record
tresults-lap = Tour { $lap }
tresults-total = Total
tresults-locked = Pas encore débloqué pour les courses : un tour ici n'est pas gardé.
tresults-too-long = Ce tour était trop long pour être gardé comme fantôme.
tresults-new-best = Nouveau meilleur tour ! { $time } bat { $before }
tresults-first-best = Premier meilleur tour : { $time }
tresults-best-stays = Le meilleur tour reste { $time } ({ $gap })
tresults-challenge-beaten = {" "}· Défi battu de { $gap } !
tresults-challenge-stands = {" "}· Le défi tient toujours : { $gap }
tresults-record = Nouveau record !
tresults-no-lap = Pas encore de tour gardé sur ce circuit.
tresults-copied = Code du défi copié ! Envoie-le à un copain.
copy-not-allowed = Impossible de copier ici : appuie sur Ctrl+C pour copier le code sélectionné.
code-empty = Colle d'abord un code de défi.
code-not-code = Ce texte n'a pas de code de défi : un code commence par { $a } ou { $b }.
code-two = Ce texte a deux codes de défi différents : colle juste celui que tu veux courir.
code-version = Ce code de défi vient d'une autre version du jeu (celle-ci court les codes qui commencent par { $a } ou { $b }), on ne peut donc pas le courir ici.
code-damaged = Ce code de défi est abîmé. Copie-le encore, en entier, et colle-le ici.
code-too-long = Ce texte est bien trop long pour être un code de défi.
code-generator = Ce code de défi est pour un circuit fait par une version plus récente du jeu : mets le jeu à jour pour le courir.

## Les options, le fichier de partie et la pause

options-language = Langue
options-reset-done = C'est fait !
export-failed = Le fichier de partie n'a pas pu être sauvé.
export-saved-to = Partie sauvée dans { $where }
export-saved-as = Partie sauvée sous { $name } dans tes téléchargements
import-not-ours = Ce fichier n'est pas une partie de Kelvo Dashmere.
import-too-big = Ce fichier est bien trop gros pour être une partie.
import-too-much = Ce fichier contient plus qu'une partie ne peut en contenir, on ne peut donc pas le charger.
import-not-text = Ce fichier contient du texte abîmé (un demi-caractère), on ne peut donc pas le charger.
import-empty = Ce fichier est vide.
import-holds = { $stars ->
        [one] { $stars } étoile
       *[other] { $stars } étoiles
    }, { $coins ->
        [one] { $coins } pièce
       *[other] { $coins } pièces
    }, { $cars ->
        [one] { $cars } voiture
       *[other] { $cars } voitures
    }
import-holds-laps = { import-holds }, des meilleurs tours sur { $laps ->
        [one] { $laps } circuit
       *[other] { $laps } circuits
    }
import-question = Remplacer tes pièces, étoiles, voitures, meilleurs temps et meilleurs tours par ceux-ci ? Tes réglages restent comme ils sont.
import-ask = Ce fichier contient { $what }. { $question }
import-done = Partie chargée.
import-cancelled = Rien n'a changé.
pause-pad-lost = Manette débranchée : rebranche-la, ou continue avec une autre.

## Les mots de l'interrupteur

toggle-on = OUI
toggle-off = NON

## Les actions, et les noms des touches et des boutons

action-up = Accélérer
action-down = Freiner
action-left = À gauche
action-right = À droite
action-nitro = Nitro
action-pause = Pause
key-space = ESPACE
key-enter = ENTRÉE
key-backspace = RETOUR
key-caps = MAJ
key-none = aucune
key-arrow-up = Flèche haut
key-arrow-down = Flèche bas
key-arrow-left = Flèche gauche
key-arrow-right = Flèche droite
button-back = Back
button-start = Start
button-left-stick = clic du stick gauche
button-right-stick = clic du stick droit
button-dpad-up = croix haut
button-dpad-down = croix bas
button-dpad-left = croix gauche
button-dpad-right = croix droite
button-home = Home
button-other = bouton { $n }
touch-nitro = NITRO

## Les commandes

controls-whose = Les touches de qui
controls-player-1 = Joueur 1
controls-player-2 = Joueur 2
controls-keyboard = Clavier
controls-gamepad = Manette
controls-player-2-keys = Touches du joueur 2
controls-every-gamepad = Toutes les manettes
controls-pause-and-esc = { $action } (et ÉCHAP)
controls-press-key = Appuie sur une touche…
controls-press-button = Appuie sur un bouton…
controls-slot-key = { $action }, touche { $slot } : { $what }
controls-slot-key-2 = { $action }, touche { $slot } du joueur 2 : { $what }
controls-slot-button = { $action }, bouton de manette { $slot } : { $what }
controls-waiting = en attente
controls-page-2 = Les touches du joueur 2, pour jouer à deux sur un seul clavier. Dans une course à deux, elles sont au joueur 2 seulement.
controls-ask-key = { $action } : appuie sur la nouvelle touche. Échap annule.
controls-ask-button = { $action } : appuie sur le nouveau bouton de la manette. Échap annule.
controls-nothing-pressed = Rien n'a été appuyé ; rien n'a changé.
controls-defaults = Les touches et les boutons sont revenus comme au début.
controls-cancelled = Annulé ; rien n'a changé.
controls-own-job = { $key } a déjà son propre rôle ; choisis une autre touche.
controls-that-key = CETTE TOUCHE
controls-needs-own-key = { $action } a besoin de sa propre touche ; rien n'a changé.
controls-needs-own-button = { $action } a besoin de son propre bouton ; rien n'a changé.
controls-p1-needs = Le joueur 1 a besoin d'une touche pour { $action } dans une course à deux ; rien n'a changé.
controls-bound = { $action } : { $key }.
controls-swapped = { $key } était à { $other }, qui prend maintenant { $takes }.
controls-p1-left = Dans une course à deux, les touches du joueur 2 n'en laissent aucune au joueur 1 pour { $action }.

## Ton circuit et le circuit du jour

custom-title = Ton circuit
custom-theme = Décor
custom-length = Longueur
custom-bends = Virages
custom-hills = Bosses
custom-theme-word = Selon le mot
custom-theme-meadow = Prairie
custom-theme-beach = Plage
custom-theme-canyon = Canyon
custom-theme-snow = Neige
custom-theme-autumn = Automne
custom-theme-city = Ville
custom-length-short = Court
custom-length-medium = Moyen
custom-length-long = Long
custom-twist-gentle = Doux
custom-twist-twisty = Sinueux
custom-twist-wild = Fous
custom-hills-flat = Plat
custom-hills-rolling = Vallonné
custom-hills-mountains = Montagnes
custom-recent = Récents
custom-none = Tape un mot pour faire un circuit
custom-any-word = N'importe quel mot jusqu'à { $max } lettres : le même mot donne la même route pour tout le monde.
custom-best = Meilleur temps { $time } · Meilleur tour { $lap }
custom-lap-about = { $s } s le tour · rivaux comme sur { $like }
day-title = Circuit du jour
day-today = { $date } : la même route pour tout le monde aujourd'hui.
day-recipe = Longueur : { $length } · Virages : { $twist } · { $hills }
day-every-day = Une nouvelle route chaque jour à minuit (UTC). Tes sept derniers jours gardent leurs meilleurs temps et leurs tours.
day-last-days = Tes derniers jours
day-not-raced = Pas encore couru aujourd'hui
day-card-said = Circuit du jour : { $track }, { $best }

## À deux

couple-gamepad = Manette { $n }
couple-keyboard = Clavier : { $steer }, nitro { $nitro }
couple-or = { $a } ou { $b }
couple-not-joined = Pas encore là
couple-joined = Le joueur { $n } est là : { $device }.
couple-buy-more = Achète d'autres voitures au garage pour en choisir une autre.
couple-join-first = Joueur { $n } : rejoins d'abord la partie.
cresults-tie = Égalité !
cresults-wins = { $who } gagne !
cresults-tie-said = Égalité
cresults-wins-said = { $who } gagne
cresults-player-said = { $who } { place }, temps { $time }
cresults-said = { $title }. { $players }. Une course à plusieurs ne rapporte ni pièces ni étoiles.

## Le classement en ligne, les ralentis et les photos, l'écran des joueurs

ui-2-4-players = 2-4 joueurs
ui-2-4-players-needs = À 2-4 joueurs, il faut un clavier ou deux manettes
ui-board = Classement
ui-board-of-the-day = Classement
    .aria-label = Classement du circuit du jour
ui-players = Joueurs
ui-leave-player-1 = Quitter
    .aria-label = Quitter, joueur 1
ui-leave-player-2 = Quitter
    .aria-label = Quitter, joueur 2
ui-leave-player-3 = Quitter
    .aria-label = Quitter, joueur 3
ui-leave-player-4 = Quitter
    .aria-label = Quitter, joueur 4
ui-player-3-s-car =
    .aria-label = Voiture du joueur 3 : la précédente
ui-player-3-s-car-2 =
    .aria-label = Voiture du joueur 3 : la suivante
ui-player-4-s-car =
    .aria-label = Voiture du joueur 4 : la précédente
ui-player-4-s-car-2 =
    .aria-label = Voiture du joueur 4 : la suivante
ui-two-to-four-players = De deux à quatre joueurs, chacun avec ce qui lui sert à conduire.<br>Une course à plusieurs ne rapporte ni pièces ni étoiles.
ui-top-10 = Top 10
ui-more = Plus
ui-race-that-lap = Courir : ce tour en fantôme, comme le code d'un copain.<br>Envoie le tien depuis les résultats d'un chrono.
ui-photo = Photo
ui-watch-replay = Voir le ralenti
ui-a-race-of-several = Une course à plusieurs ne rapporte ni pièces ni étoiles.
ui-send-to-the-board = Envoyer au classement
ui-your-name = Ton nom
ui-3-to-16-letters =
    .placeholder = 3 à 16 lettres
ui-send = Envoyer
ui-replay-controls =
    .aria-label = Commandes du ralenti
ui-replay-timeline =
    .aria-label = Frise du ralenti
ui-one-step-back =
    .aria-label = Un pas en arrière
ui-one-step-forward =
    .aria-label = Un pas en avant
ui-speed =
    .aria-label = Vitesse
ui-quarter-speed = Quart de vitesse
ui-half-speed = Demi-vitesse
ui-normal-speed = Vitesse normale
ui-double-speed = Vitesse double
ui-four-times-speed = Quatre fois plus vite
ui-hide = Cacher
ui-exit = Sortir
ui-photo-mode =
    .aria-label = Mode photo
ui-arrows-move-the-camera = Flèches : bouger la caméra · W / S : avancer et reculer · Entrée : prendre la photo · Échap : fini
ui-take-picture = Prendre la photo
ui-arrows-w-s-move = Flèches / W S : bouger la caméra · Entrée : prendre la photo · Échap : fini
ui-camera-left =
    .aria-label = Caméra à gauche
ui-camera-right =
    .aria-label = Caméra à droite
ui-camera-up =
    .aria-label = Caméra en haut
ui-camera-down =
    .aria-label = Caméra en bas
ui-closer = Plus près
ui-farther = Plus loin
ui-replays = Ralentis
ui-kept-replays =
    .aria-label = Ralentis gardés
ui-import-a-replay = Charger un ralenti
ui-online-board = Classement en ligne
ui-online-board-s-address =
    .aria-label = Adresse du classement en ligne

board-no-address = Aucun classement choisi : mets son adresse dans Options → Classement en ligne.
board-bad-address = L'adresse d'un classement, c'est http:// ou https:// et un serveur, comme http://127.0.0.1:8787/.
board-bad-name = Un nom fait de 3 à 16 lettres, chiffres, espaces, - ou _.
board-full = { $n } courses attendent déjà le classement : celle-ci n'est pas gardée.
board-too-long = Cette course est trop longue pour attendre le classement.
board-race-said = Courir contre le fantôme de { $name }, place { $place }
board-downloading = Téléchargement du tour…
board-not-here = Ce tour ne se rejoue pas dans cette version du jeu.
board-from-rank = À partir de la place { $place }
board-empty = Pas encore de tour dans ce classement : sois le premier !
board-day = Circuit du jour · { $day } · { $track }
board-reading = Lecture du classement…
board-failed-waits = { $why } Ta course attend d'être envoyée : elle partira dès que le classement répondra.
board-waits = Ta course attend d'être envoyée : elle partira dès que le classement répondra.
board-you-none = Envoie un tour depuis les résultats d'un chrono pour voir ta place ici.
board-you-held = Un modérateur doit vérifier ton tour avant de le classer.
board-you-rank = Toi : place { $place }
client-offline = Impossible de joindre le classement pour le moment.
client-server = Le classement a un souci ; réessaie plus tard.
client-answer = Le classement a répondu quelque chose que ce jeu ne sait pas lire.
client-limit = Trop de demandes : réessaie dans { $s } s.
client-refused = Le classement a refusé ({ $status }).
sync-held = Envoyée : un modérateur vérifie cette course avant de la classer.
sync-ranked = Envoyée : ton tour est à la place { $place } du classement.
send-sent = Envoyée au classement
send-waiting = En attente d'envoi
send-what = Ceci envoie ta course (chaque touche depuis le départ, le circuit et la voiture) et ton nom au classement { $base }, qui la rejoue et montre ton nom et ton tour à tout le monde.
send-sending = Envoi…
send-waits = { $why } Ta course attend et partira dès que le classement répondra.
options-board-own = Le classement de ce site
options-board-none = Aucun : tape son adresse
options-board-saved = Enregistré.
options-board-saved-desktop = Enregistré : la fenêtre du jeu le joindra à son prochain lancement.
trial-board-said = Le classement en ligne de { $track }

replay-version = Ce ralenti vient d'une autre version du jeu : impossible de le voir ici.
replay-maker = Ce ralenti est sur un circuit fait par une autre version du créateur de circuits : impossible de le voir ici.
replay-damaged = Ce ralenti est abîmé : ce n'est pas une course enregistrée par le jeu.
replay-misplayed = Ce ralenti ne redonne pas la course enregistrée, alors il n'est pas montré.
replays-kind-race = Course
replays-kind-champ = Championnat
replays-kind-trial = Chrono
replays-kind-shared = { $n } joueurs
replays-kind-made = Ton circuit
replays-row = { $track } · { $kind } · { $date } · { place }
replays-none = Pas encore de ralenti : termine une course et elle sera gardée ici.
replays-other-version = Un ralenti d'une autre version du jeu
replays-watch = Voir
replays-keep = Garder
replays-unkeep = Retirer
replays-export = Exporter
replays-watch-said = Voir { $what }
replays-keep-said = Garder { $what }
replays-unkeep-said = Retirer { $what }
replays-export-said = Exporter { $what }
replays-kept-max = On garde { $n } ralentis au plus : retires-en un d'abord.
replays-export-failed = Le fichier du ralenti n'a pas pu être enregistré.
replays-imported = Ralenti chargé : il est en tête de la liste.
replays-saved-to = Ralenti enregistré dans { $where }
replays-saved-as = Ralenti enregistré sous { $name } dans tes téléchargements
replay-play = Lecture
replay-camera-behind = Derrière
replay-camera-high = Derrière, en haut
replay-camera-far = Derrière, loin
replay-camera-roadside = Bord de route
replay-camera-said = Caméra : { $camera }
replay-following-said = On suit : { $who }
replay-what = { $track } · { $speed }×
replay-too-long = Cette course était trop longue pour garder un ralenti.
picture-saved-to = Photo enregistrée sous { $where }
picture-failed-why = La photo n'a pas pu être enregistrée : { $why }
picture-saved-as = Photo enregistrée sous { $name } dans tes téléchargements
picture-failed = La photo n'a pas pu être enregistrée.

couple-pad-1 = A sur une manette
couple-pad-2 = A sur une deuxième manette
couple-pad-3 = A sur une troisième manette
couple-pad-4 = A sur une quatrième manette
couple-press-keys = Appuie sur { $keys } ou { $pad }
couple-press-pad = Appuie sur { $pad }
couple-joined-in = Le joueur { $n } est là : { $device }. Vous êtes { $in }.
couple-all-in-more = Vous êtes { $in } : choisissez vos voitures, un circuit, puis Départ, ou attendez les autres.
couple-all-in = Vous êtes { $in } : choisissez vos voitures, un circuit, puis Départ.
couple-left = Le joueur { $n } est parti. { $in ->
        [one] Il reste un joueur
       *[other] Il reste { $in } joueurs
    }.
couple-left-moved = Le joueur { $n } est parti. Les suivants avancent d'une place. { $in ->
        [one] Il reste un joueur
       *[other] Il reste { $in } joueurs
    }.
couple-two-need = Il faut d'abord que deux joueurs rejoignent la partie.
couple-made-track = { $title } : { $track }
custom-made-track = Ton circuit
custom-word-cut = Un mot compte { $max } lettres : la suite a été laissée de côté.
custom-from-above-climbs = { $track } vu d'en haut, et ses bosses : { $climbs }
custom-hills-said-flat = Bosses : Plat
custom-hills-said-rolling = Bosses : Vallonné
custom-hills-said-mountains = Montagnes
custom-hills-said-flat-aloud = plat
custom-hills-said-rolling-aloud = vallonné
custom-hills-said-mountains-aloud = montagnes
