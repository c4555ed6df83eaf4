-- The normative cost per unit of service.
--
-- nrmgrp: the cost group of each budget classification code (kosg), for the lines of a calculation that
-- belong to one service (grpz) and for the shares of the common lines (grpr). kodst 0 stands for every
-- article of the code without a row of its own; a code without a row takes the row of its ten (340 for
-- 341..349), then of its hundred (200 for 2xx). Groups: ОТ1 МЗ ИНЗ (direct), КУ СНИ СОЦДИ УС ТУ ОТ2 ПНЗ
-- (common needs), УН (property taxes, outside the normative).
create table nrmgrp (
  kosg  integer not null,
  kodst integer default 0 not null,
  grpz  varchar(8) not null,
  grpr  varchar(8) not null,
  constraint nrmgrp_pk primary key (kosg, kodst),
  constraint nrmgrp_grpz check (grpz in ('ОТ1', 'МЗ', 'ИНЗ', 'КУ', 'СНИ', 'СОЦДИ', 'УС', 'ТУ', 'ОТ2', 'ПНЗ', 'УН')),
  constraint nrmgrp_grpr check (grpr in ('ОТ1', 'МЗ', 'ИНЗ', 'КУ', 'СНИ', 'СОЦДИ', 'УС', 'ТУ', 'ОТ2', 'ПНЗ', 'УН'))
);

-- Volumes of the services of a calculation: unit (name, OKEI code), registry number (empty: the service's
-- kodkl), actual and planned volume (null: not given), fee per unit of a partly paid service, the sector
-- and the territorial correction coefficients.
create table nrmvol (
  npp    integer not null,
  usl    integer not null,
  unm    varchar(100),
  okei   varchar(10),
  regnum varchar(30),
  volf   double precision,
  volp   double precision,
  fee    double precision default 0 not null,
  kotr   double precision default 1 not null,
  kter   double precision default 1 not null,
  constraint nrmvol_pk primary key (npp, usl),
  constraint nrmvol_volf check (volf is null or volf >= 0),
  constraint nrmvol_volp check (volp is null or volp >= 0),
  constraint nrmvol_fee check (fee >= 0),
  constraint nrmvol_k check (kotr > 0 and kter > 0)
);

-- Settings of the normative form, one row: who approves it (position and name) and the permitted
-- deviation of the actual volume from the planned one, in percent.
create table nrmset (
  id     smallint default 1 not null primary key check (id = 1),
  apppos varchar(200),
  appnm  varchar(200),
  maxdev double precision default 10 not null check (maxdev >= 0)
);
-- A table is usable only once its creation is committed.
commit;
grant all on nrmgrp to ADM_KOV, USR_KOV;
grant all on nrmvol to ADM_KOV, USR_KOV;
grant select, update on nrmset to ADM_KOV, USR_KOV;
insert into nrmset (id, maxdev) values (1, 10);
insert into nrmgrp (kosg, kodst, grpz, grpr) values (211, 0, 'ОТ1', 'ОТ2');
insert into nrmgrp (kosg, kodst, grpz, grpr) values (212, 0, 'ОТ1', 'ОТ2');
insert into nrmgrp (kosg, kodst, grpz, grpr) values (213, 0, 'ОТ1', 'ОТ2');
insert into nrmgrp (kosg, kodst, grpz, grpr) values (214, 0, 'ОТ1', 'ОТ2');
insert into nrmgrp (kosg, kodst, grpz, grpr) values (221, 0, 'УС', 'УС');
insert into nrmgrp (kosg, kodst, grpz, grpr) values (222, 0, 'ТУ', 'ТУ');
insert into nrmgrp (kosg, kodst, grpz, grpr) values (223, 0, 'КУ', 'КУ');
insert into nrmgrp (kosg, kodst, grpz, grpr) values (224, 0, 'СНИ', 'СНИ');
insert into nrmgrp (kosg, kodst, grpz, grpr) values (225, 0, 'СНИ', 'СНИ');
insert into nrmgrp (kosg, kodst, grpz, grpr) values (226, 0, 'ИНЗ', 'ПНЗ');
insert into nrmgrp (kosg, kodst, grpz, grpr) values (227, 0, 'ИНЗ', 'ПНЗ');
insert into nrmgrp (kosg, kodst, grpz, grpr) values (228, 0, 'ИНЗ', 'ПНЗ');
insert into nrmgrp (kosg, kodst, grpz, grpr) values (200, 0, 'ИНЗ', 'ПНЗ');
insert into nrmgrp (kosg, kodst, grpz, grpr) values (291, 0, 'УН', 'УН');
insert into nrmgrp (kosg, kodst, grpz, grpr) values (340, 0, 'МЗ', 'ПНЗ');
