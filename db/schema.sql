-- KOV database schema. Applied statement by statement by "kovctl init-db" to a new database whose
-- default character set is UTF8. Statements end with a semicolon at the end of a line.

-- User accounts: the password column holds a libsodium password hash (older rows may hold clear text).
create table sprrfp (
  usr  varchar(30) not null primary key,
  pass varchar(128),
  sts  integer
);

create table sprorg (
  korg integer not null primary key,
  nm   varchar(300),
  ksv  integer
);

-- Subdivision tree and employees: tn = 0 marks a subdivision.
create table otzkpn (
  kp    integer not null primary key,
  owner integer,
  tn    integer,
  sname varchar(40),
  fname varchar(160)
);
create index otzkpn_owner on otzkpn (owner);

create table sprusl (
  usl   integer not null primary key,
  nm    varchar(200),
  nmkl  varchar(200),
  kodkl varchar(30),
  prb   smallint,
  kodz  integer
);

create table sprkd (
  kd integer not null primary key,
  nm varchar(200)
);

create table zpusl (
  kp    integer,
  fd    date,
  usl   integer,
  kod   integer,
  knu   integer,
  np    integer,
  sob   integer,
  fd1   date,
  kd    integer,
  summa double precision,
  days  integer
);
create index zpusl_fd on zpusl (fd);
create index zpusl_kp_fd on zpusl (kp, fd);

create table mtusl (
  kp     integer not null,
  fd     date not null,
  usl    integer not null,
  hours  integer,
  hoursd double precision,
  constraint mtusl_pk primary key (kp, fd, usl)
);
create index mtusl_fd on mtusl (fd);

create table lsusl (
  kp  integer not null,
  fd  date not null,
  usl integer not null,
  k   integer,
  kd  integer,
  constraint lsusl_pk primary key (kp, fd, usl)
);
create index lsusl_fd on lsusl (fd);

create table spruslz (
  usl   integer not null primary key,
  nmkl  varchar(200),
  kodkl varchar(30)
);

create table zatr1c (
  fd     date not null,
  kodr   integer not null,
  usl    integer not null,
  kosg   integer not null,
  kvd    integer not null,
  kodst  integer not null,
  kodmat integer not null,
  vol    double precision,
  summa  double precision,
  constraint zatr1c_pk primary key (fd, kodr, usl, kosg, kvd, kodst, kodmat)
);

create table spruslc (
  kodusl integer not null primary key,
  nm1    varchar(200),
  kodzp  integer
);

create table sprkosg (
  kosg integer not null primary key
);

create table sprst (
  kodst integer not null,
  kosg  integer not null,
  nm1   varchar(200),
  nm2   varchar(200),
  constraint sprst_pk primary key (kosg, kodst)
);

create table spreiz (
  keiz integer not null primary key,
  nm   varchar(100)
);

create table sprtmc (
  ktmc  integer not null primary key,
  kod1c varchar(50),
  nm    varchar(200),
  keiz  integer
);

-- One row per kind of import that several workstations may run at once (1: the cost import). An import
-- writes (or first inserts) its row before anything else, inside its transaction, so a second one waits
-- until the first has ended and never hands out the same new dictionary code.
create table implock (
  kind integer not null primary key,
  tm   timestamp
);

create table rsjrn (
  npp   integer not null primary key,
  fd1   date,
  fd2   date,
  summa double precision,
  hours double precision
);

create table rskpuz (
  npp   integer not null,
  kp    integer not null,
  usl   integer not null,
  dol   integer not null,
  uslz  integer,
  summa double precision,
  hours double precision,
  constraint rskpuz_pk primary key (npp, kp, usl, dol)
);

create table rskpur (
  npp   integer not null,
  kp    integer not null,
  usl   integer not null,
  dol   integer not null,
  uslz  integer,
  summa double precision,
  hours double precision,
  pr    integer,
  proc  double precision,
  constraint rskpur_pk primary key (npp, kp, usl, dol)
);

create table rschu (
  npp   integer not null,
  usl   integer not null,
  fd1   date,
  fd2   date,
  summa double precision,
  hours double precision,
  proc  double precision,
  constraint rschu_pk primary key (npp, usl)
);

create table rschur (
  npp    integer not null,
  usl    integer not null,
  summa  double precision,
  hours  double precision,
  proc   double precision,
  summaz double precision,
  hoursz double precision,
  constraint rschur_pk primary key (npp, usl)
);

create table rszatrz (
  npp    integer not null,
  usl    integer not null,
  kosg   integer not null,
  kodst  integer not null,
  kodmat integer not null,
  uslc   integer,
  summa  double precision,
  vol    double precision,
  constraint rszatrz_pk primary key (npp, usl, kosg, kodst, kodmat)
);

create table rszatrr (
  npp    integer not null,
  usl    integer not null,
  kosg   integer not null,
  kodst  integer not null,
  kodmat integer not null,
  uslc   integer,
  summa  double precision,
  vol    double precision,
  pr     integer,
  constraint rszatrr_pk primary key (npp, usl, kosg, kodst, kodmat)
);
